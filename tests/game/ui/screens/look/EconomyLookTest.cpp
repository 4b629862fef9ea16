#include "tests/gl/Xvfb.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace game {
namespace {

namespace fs = std::filesystem;

// Within what llvmpipe builds differ by, as the other reference frames allow.
constexpr double MEAN_TOLERANCE = 3.0;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    // The mean difference in a rectangle of pixels (all of it by default); 255 for a mismatch.
    double Difference(const Image& other, int x0 = 0, int y0 = 0, int w = -1, int h = -1) const {
        if (width != other.width || height != other.height || rgb.empty()) {
            return 255.0;
        }
        w = w < 0 ? width : w;
        h = h < 0 ? height : h;
        double total = 0.0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
                for (std::size_t c = 0; c < 3; ++c) {
                    total += std::abs(int(rgb[at + c]) - int(other.rgb[at + c]));
                }
            }
        }
        return total / (double(w) * h * 3.0);
    }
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

fs::path ReferencePath(const std::string& name) {
    return fs::path(RUSHLINE_SOURCE_DIR) / "tests/game/ui/screens/look/reference" / (name + ".png");
}

class EconomyLookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _display = new engine::test::Xvfb(); }
    static void TearDownTestSuite() {
        delete _display;
        _display = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(_display->error().empty()) << _display->error(); }

    struct Shot {
        std::string scene;
        double at;
    };
    // The frames of the scenes at their times, on a fresh store each, run side by side.
    static std::vector<Image> Shots(const std::vector<Shot>& shots) {
        std::vector<std::future<int>> running;
        std::vector<fs::path> files;
        for (const Shot& shot : shots) {
            const fs::path folder =
                fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" /
                ("economy-look-" + shot.scene + "-" + std::to_string(int(shot.at * 10)));
            fs::remove_all(folder);
            fs::create_directories(folder / "data");
            files.push_back(folder / "shot.png");
            const std::string command =
                "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
                "/rushline --scene Scenes/" + shot.scene + " --screenshot " +
                (folder / "shot.png").string() + " --at " + std::to_string(shot.at) +
                " --fixed-dt 0.05 --data-dir " + (folder / "data").string() + " --log-stdout > " +
                (folder / "out.txt").string() + " 2>&1";
            running.push_back(
                std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
        }
        std::vector<Image> frames;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(running[i].get(), 0) << shots[i].scene;
            frames.push_back(Load(files[i]));
        }
        return frames;
    }
    // RUSHLINE_UPDATE_REFERENCE makes the frame the reference (look at it before committing).
    static double AgainstReference(const std::string& name, const Image& frame, const Shot& shot) {
        const fs::path file =
            fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" /
            ("economy-look-" + shot.scene + "-" + std::to_string(int(shot.at * 10))) / "shot.png";
        if (std::getenv("RUSHLINE_UPDATE_REFERENCE")) {
            fs::copy_file(file, ReferencePath(name), fs::copy_options::overwrite_existing);
        }
        const Image reference = Load(ReferencePath(name));
        EXPECT_FALSE(reference.rgb.empty()) << "no reference image at " << ReferencePath(name);
        return frame.Difference(reference);
    }

    static engine::test::Xvfb* _display;
};

engine::test::Xvfb* EconomyLookTest::_display = nullptr;

// The shop with its prices and the car turning in its preview, the chests, the upgrade row in
// each view (with and without a video), the daily calendar and the offline bonus.
TEST_F(EconomyLookTest, TheEconomyWindowsLookLikeTheirReferences) {
    const std::vector<Shot> shots = {
        {"Shop", 2.0},  {"Chests", 2.0},  {"Upgrades", 2.0}, {"UpgradesNoVideo", 2.0},
        {"Daily", 2.0}, {"Offline", 2.0}, {"Shop", 3.0}};
    const std::vector<Image> frames = Shots(shots);
    for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
        ASSERT_EQ(frames[i].width, 540) << shots[i].scene;
        EXPECT_LE(AgainstReference(shots[i].scene, frames[i], shots[i]), MEAN_TOLERANCE)
            << shots[i].scene;
    }
    // A second later the vehicle has turned: the preview changes, the title and coins do not.
    const Image& early = frames[0];
    const Image& late = frames.back();
    EXPECT_GT(early.Difference(late, 60, 180, 420, 240), 2.0) << "the preview turns";
    EXPECT_LT(early.Difference(late, 0, 60, 540, 80), 1.0) << "the title and the coins stay";
}

} // namespace
} // namespace game
