#include "tests/gl/Xvfb.h"

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

// The game runs in its own process here; this binary only starts the display and compares.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game's frame of a level in the menu: the location's sky and fog over its scenery, the
// level's road with the agent at the start, and the menu on top. Taken once the level's load has
// faded in; the remote values arrive at once (an empty set), so the loading does not wait for
// them.
constexpr double SHOT_AT = 4.0;
constexpr double FRAME_TIME = 0.05; // 80 frames to the shot: the frame is the same, sooner

// Within what llvmpipe builds differ by, as the engine's reference frames allow.
constexpr double MEAN_TOLERANCE = 3.0;
constexpr double TILE_TOLERANCE = 14.0;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Image Load(const fs::path& path) {
    Image image;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 3);
    if (pixels) {
        image.rgb.assign(pixels, pixels + std::size_t(image.width) * std::size_t(image.height) * 3);
        stbi_image_free(pixels);
    }
    return image;
}

// The mean difference over the frame and the worst over tiles of 30 x 30 pixels, so that a part
// of the picture gone wrong counts even when the rest matches.
struct Difference {
    double mean = 255.0;
    double worstTile = 255.0;
    bool Matches() const { return mean <= MEAN_TOLERANCE && worstTile <= TILE_TOLERANCE; }
};

Difference Compare(const Image& a, const Image& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
        return d;
    }
    constexpr int TILE = 30;
    double total = 0.0;
    d.worstTile = 0.0;
    for (int ty = 0; ty < a.height; ty += TILE) {
        for (int tx = 0; tx < a.width; tx += TILE) {
            double tile = 0.0;
            int count = 0;
            for (int y = ty; y < std::min(ty + TILE, a.height); ++y) {
                for (int x = tx; x < std::min(tx + TILE, a.width); ++x) {
                    const std::size_t at =
                        (std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 3;
                    for (int c = 0; c < 3; ++c) {
                        tile += std::abs(int(a.rgb[at + std::size_t(c)]) -
                                         int(b.rgb[at + std::size_t(c)]));
                    }
                    ++count;
                }
            }
            total += tile;
            d.worstTile = std::max(d.worstTile, tile / (count * 3.0));
        }
    }
    d.mean = total / (double(a.width) * a.height * 3.0);
    return d;
}

fs::path ReferencePath(const std::string& name) {
    return fs::path(RUSHLINE_SOURCE_DIR) / "tests/game/scenery/look/reference" / (name + ".png");
}

// The player's progress for a run: a first start, or a save as the save stores it.
using Progress = std::function<void()>;

// A clean save at the first level after the tutorial, playing the default sequence.
void SaveAfterTheTutorial() {
    const json levels =
        json::parse(std::ifstream(fs::path(RUSHLINE_ASSETS_DIR) / "Data/LevelSettings.json"));
    int tutorialLevels = 0;
    for (const json& pack : levels["SetOfLevelPacks"]) {
        if (pack.value("IsTutorial", false)) {
            tutorialLevels += int(pack["Levels"].size());
        }
    }
    const int levelNumber = tutorialLevels + 1;
    std::string sequence;
    for (const json& id : levels["DefaultSequence"]) {
        sequence.append(sequence.empty() ? "" : ".").append(std::to_string(id.get<int>()));
    }
    engine::PlayerPrefs::SetInt("completed", levelNumber);
    engine::PlayerPrefs::SetInt("coins", 0);
    engine::PlayerPrefs::SetInt("keys", 0);
    engine::PlayerPrefs::SetString("sequence", sequence);
    engine::PlayerPrefs::SetFloat("version", 0.22f);
    engine::PlayerPrefs::SetString("skulls", R"({"ids":[]})");
}

class LocationLookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _display = new engine::test::Xvfb(); }
    static void TearDownTestSuite() {
        delete _display;
        _display = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(_display->error().empty()) << _display->error(); }

    // One run of the game: its name (the folder beside the test binaries where its frame, log
    // and data are kept to look at), the player's progress, and a change to a copy of the build's
    // assets (none: the build's own).
    struct Run {
        std::string name;
        Progress progress;
        std::function<void(const fs::path& assets)> change;
    };

    // The game's frames at SHOT_AT, one per run, the runs side by side on the display.
    std::vector<Image> Shots(const std::vector<Run>& runs) {
        std::vector<std::string> commands;
        for (const Run& run : runs) {
            const fs::path folder = Folder(run.name);
            fs::remove_all(folder);
            fs::create_directories(folder / "data");
            engine::PlayerPrefs::Open(folder / "data");
            if (run.progress) {
                run.progress();
            }
            engine::PlayerPrefs::Close();
            fs::path assets = RUSHLINE_ASSETS_DIR;
            if (run.change) {
                assets = folder / "assets";
                fs::copy(RUSHLINE_ASSETS_DIR, assets, fs::copy_options::recursive);
                run.change(assets);
            }
            std::ofstream(folder / "remote.json") << "{}";
            commands.push_back(
                "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
                "/rushline --scene Scenes/Main --screenshot " + (folder / "shot.png").string() +
                " --at " + std::to_string(SHOT_AT) + " --fixed-dt " + std::to_string(FRAME_TIME) +
                " --assets " + assets.string() + " --remote-config " +
                (folder / "remote.json").string() + " --data-dir " + (folder / "data").string() +
                " --log-stdout > " + (folder / "out.txt").string() + " 2>&1");
        }
        std::vector<std::future<int>> running;
        for (const std::string& command : commands) {
            running.push_back(
                std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
        }
        std::vector<Image> frames;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(running[i].get(), 0) << commands[i];
            frames.push_back(Load(Folder(runs[i].name) / "shot.png"));
        }
        return frames;
    }
    // Compares with the reference of that name; RUSHLINE_UPDATE_REFERENCE makes the frame the
    // reference instead (look at it before committing it).
    Difference AgainstReference(const std::string& name, const Image& frame) {
        const fs::path shot = Folder(name) / "shot.png";
        if (std::getenv("RUSHLINE_UPDATE_REFERENCE")) {
            fs::create_directories(ReferencePath(name).parent_path());
            fs::copy_file(shot, ReferencePath(name), fs::copy_options::overwrite_existing);
        }
        const Image reference = Load(ReferencePath(name));
        EXPECT_FALSE(reference.rgb.empty()) << "no reference image at " << ReferencePath(name);
        return Compare(frame, reference);
    }

    static fs::path Folder(std::string name) {
        std::replace(name.begin(), name.end(), ' ', '-');
        return fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / ("location-look-" + name);
    }

    static engine::test::Xvfb* _display;
};

engine::test::Xvfb* LocationLookTest::_display = nullptr;

void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
    json data = json::parse(std::ifstream(file));
    edit(data);
    std::ofstream(file) << data.dump(2);
}

// A first start: the first tutorial level in the menu on the training ground. Without the
// scenery, or without the fog, the picture is not the same.
TEST_F(LocationLookTest, TheFirstLevelInTheMenuOnTheTrainingGround) {
    struct Fault {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Fault> faults = {
        {"no scenery",
         [](const fs::path& assets) {
             std::ofstream(assets / "Environments/Tutorial.json") << R"({"name": "Tutorial"})";
         }},
        {"no fog",
         [](const fs::path& assets) {
             EditJson(assets / "Scenes/Main.json", [](json& scene) {
                 for (json& component : scene["components"]) {
                     if (component["$type"] == "RenderSettings") {
                         component["fog"] = false;
                     }
                 }
             });
         }},
    };
    std::vector<Run> runs{{"Level1Menu", {}, {}}};
    for (const Fault& fault : faults) {
        runs.push_back({std::string("Level1Menu-") + fault.name, {}, fault.make});
    }
    const std::vector<Image> frames = Shots(runs);
    ASSERT_EQ(frames[0].width, 540);
    ASSERT_EQ(frames[0].height, 960);
    const Difference same = AgainstReference("Level1Menu", frames[0]);
    EXPECT_TRUE(same.Matches()) << "mean " << same.mean << ", worst tile " << same.worstTile;

    const Image reference = Load(ReferencePath("Level1Menu"));
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const Difference d = Compare(frames[i + 1], reference);
        EXPECT_FALSE(d.Matches()) << faults[i].name << " passed: mean " << d.mean << ", worst tile "
                                  << d.worstTile;
    }
}

// Past the tutorial: the first level of the game in the first location after the tutorial,
// whose sky, fog, light and scenery all differ from the training ground's.
TEST_F(LocationLookTest, TheFirstLevelAfterTheTutorialInTheNextLocation) {
    const Image frame = Shots({{"MeadowMenu", SaveAfterTheTutorial, {}}}).front();
    const Difference same = AgainstReference("MeadowMenu", frame);
    EXPECT_TRUE(same.Matches()) << "mean " << same.mean << ", worst tile " << same.worstTile;
    EXPECT_FALSE(Compare(frame, Load(ReferencePath("Level1Menu"))).Matches())
        << "the next location looks like the training ground";
}

} // namespace
} // namespace game
