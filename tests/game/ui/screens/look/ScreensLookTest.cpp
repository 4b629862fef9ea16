#include "tests/game/ui/screens/ScreensWorld.h"
#include "tests/gl/Xvfb.h"

#include "engine/gl/GlRenderer.h"
#include "engine/gl/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/ConfirmationWindow.h"
#include "game/ui/screens/LandingForPlayWindow.h"
#include "game/ui/screens/LoadWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/MapWindow.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The software GL driver's threads upset the leak checker at exit; address checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace game {
namespace {

namespace fs = std::filesystem;

// The display and the window, shared by the binary's tests.
class LookEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<engine::test::Xvfb>();
        if (!xvfb->error().empty()) {
            return;
        }
        try {
            window = std::make_unique<engine::Window>(engine::Window::Options{});
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    void TearDown() override {
        window.reset();
        xvfb.reset();
    }
    std::unique_ptr<engine::test::Xvfb> xvfb;
    std::unique_ptr<engine::Window> window;
    std::string error;
};

LookEnvironment* environment =
    static_cast<LookEnvironment*>(::testing::AddGlobalTestEnvironment(new LookEnvironment));

// A frame as PNG files keep it: RGB rows from the top.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Within what llvmpipe builds differ by, as the engine's reference frames allow: the mean
// difference over the frame and the worst over tiles of 30 x 30 pixels, so that one icon or
// one word gone counts even when the rest of the frame is right.
constexpr double MEAN_TOLERANCE = 3.0;
constexpr double TILE_TOLERANCE = 14.0;

struct Difference {
    double mean = 255.0;
    double worstTile = 255.0;
    bool Matches() const { return mean <= MEAN_TOLERANCE && worstTile <= TILE_TOLERANCE; }
};

Difference Compare(const Frame& a, const Frame& b) {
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
                    for (std::size_t c = 0; c < 3; ++c) {
                        tile += std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c]));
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

Frame Load(const fs::path& path) {
    Frame frame;
    int channels = 0;
    stbi_set_flip_vertically_on_load(0); // the game's picture loading sets it for its textures
    stbi_uc* pixels = stbi_load(path.string().c_str(), &frame.width, &frame.height, &channels, 3);
    if (pixels) {
        frame.rgb.assign(pixels, pixels + std::size_t(frame.width) * std::size_t(frame.height) * 3);
        stbi_image_free(pixels);
    }
    return frame;
}

fs::path ReferencePath(const std::string& name) {
    return fs::path(RUSHLINE_SOURCE_DIR) / "tests/game/ui/screens/look/reference" / (name + ".png");
}

fs::path KeptPath(const std::string& name) {
    return fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / "screens-look" / (name + ".png");
}

// The game's menus drawn with the GL backend as the player sees them: the level in its location
// behind, the windows opened by taps.
class ScreensLookTest : public testing::ScreensWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(environment->xvfb->error().empty()) << environment->xvfb->error();
        ASSERT_TRUE(environment->error.empty()) << environment->error;
        ScreensWorld::SetUp();
    }

    void StartDrawn() {
        StartWithInput();
        renderer = &world->AddSystem<engine::GlRenderer>(*environment->window);
        renderer->SetPresent(false); // the frame stays in the back buffer to be read
    }

    Frame Shot() const {
        Frame frame;
        const std::vector<std::uint8_t> bottomUp = renderer->ReadScreen(frame.width, frame.height);
        frame.rgb.resize(std::size_t(frame.width) * std::size_t(frame.height) * 3);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const std::size_t from =
                    (std::size_t(frame.height - 1 - y) * std::size_t(frame.width) +
                     std::size_t(x)) *
                    4;
                const std::size_t to =
                    (std::size_t(y) * std::size_t(frame.width) + std::size_t(x)) * 3;
                std::copy_n(&bottomUp[from], 3, &frame.rgb[to]);
            }
        }
        return frame;
    }

    // Keeps the frame beside the test binaries (to look at) and compares it with its reference;
    // RUSHLINE_UPDATE_REFERENCE makes it the reference instead (look at it before committing).
    void ExpectLooksLikeReference(const std::string& name, const Frame& frame) {
        fs::create_directories(KeptPath(name).parent_path());
        stbi_write_png(KeptPath(name).string().c_str(), frame.width, frame.height, 3,
                       frame.rgb.data(), frame.width * 3);
        if (std::getenv("RUSHLINE_UPDATE_REFERENCE")) {
            fs::create_directories(ReferencePath(name).parent_path());
            fs::copy_file(KeptPath(name), ReferencePath(name),
                          fs::copy_options::overwrite_existing);
        }
        const Frame reference = Load(ReferencePath(name));
        ASSERT_FALSE(reference.rgb.empty()) << "no reference frame at " << ReferencePath(name);
        const Difference d = Compare(frame, reference);
        EXPECT_TRUE(d.Matches()) << name << ": mean " << d.mean << ", worst tile " << d.worstTile
                                 << "; the frame is in " << KeptPath(name);
    }

    // A fault changes what the player sees, so the frame with it must not pass for the
    // reference; it is undone afterwards. The same frame without a fault still passes, so the
    // frames that pass by went by harmlessly.
    struct Fault {
        std::string name;
        std::function<void()> make;
        std::function<void()> undo;
    };
    void ExpectFaultsShow(const std::string& name, const std::vector<Fault>& faults) {
        const Frame reference = Load(ReferencePath(name));
        for (const Fault& fault : faults) {
            fault.make();
            Steps(1);
            const Difference d = Compare(Shot(), reference);
            EXPECT_FALSE(d.Matches()) << name << " with " << fault.name << " passed: mean "
                                      << d.mean << ", worst tile " << d.worstTile;
            fault.undo();
            Steps(1);
        }
        Steps(1);
        const Difference same = Compare(Shot(), reference);
        EXPECT_TRUE(same.Matches())
            << name << " a few frames on: mean " << same.mean << ", worst tile " << same.worstTile;
    }

    // A fault that hides an object of a window.
    Fault Hidden(const std::string& what, const std::string& window, const std::string& path) {
        engine::GameObject* part = Part(window, path);
        EXPECT_NE(part, nullptr) << window << "/" << path;
        return {what, [part] { part->SetActive(false); }, [part] { part->SetActive(true); }};
    }
    // A fault that names a picture the build does not have: the icon's place draws blank.
    Fault MissingPicture(const std::string& what, const std::string& window,
                         const std::string& path) {
        engine::GameObject* part = Part(window, path);
        engine::Image* image = part ? part->GetComponent<engine::Image>() : nullptr;
        EXPECT_NE(image, nullptr) << window << "/" << path;
        const std::string sprite = image ? image->sprite() : std::string();
        return {what, [image] { image->SetSprite("Sprites/Icons/NotDrawn"); },
                [image, sprite] { image->SetSprite(sprite); }};
    }

    // The main window, the settings and the map in one language, at level 14 (the eleventh
    // after the tutorial, the second block, in the desert).
    void LookAtTheMenus(const std::string& language) {
        StoreProgress(14);
        StoreLanguage(language);
        StartDrawn();
        ASSERT_TRUE(RunUntil(
            [this] { return session() && session()->levelIsReady() && !Visible("WaitingWindow"); },
            12.0))
            << Log();
        // The play button's breath and shine held still, so that the frame is the same at once.
        MainWindow* main = windows()->GetWindow<MainWindow>();
        ASSERT_NE(main, nullptr);
        main->SetAnimationsState(false);
        RunFor(1.1); // the tap's mark has faded
        ExpectLooksLikeReference("Main" + language, Shot());
        ExpectFaultsShow("Main" + language,
                         {MissingPicture("no settings icon", "MainWindow", "Settings/Face/Icon"),
                          Hidden("no level text", "MainWindow", "Level Progress/Level")});

        Tap("MainWindow", "Settings");
        RunFor(1.1); // the tap's mark has faded
        ASSERT_TRUE(Visible("MenuWindow")) << Log();
        ExpectLooksLikeReference("Settings" + language, Shot());
        ExpectFaultsShow(
            "Settings" + language,
            {MissingPicture("no sound icon", "MenuWindow", "Panel/Rows/Sound/Icon"),
             MissingPicture("no language icon", "MenuWindow", "Panel/Rows/Language/Icon"),
             Hidden("no title", "MenuWindow", "Panel/Title"),
             Hidden("no vibration label", "MenuWindow", "Panel/Rows/Vibration/Label")});

        Tap("MenuWindow", "Panel/Rows/Privacy");
        RunFor(1.1); // the tap's mark has faded
        ASSERT_TRUE(Visible("GDPRWindow")) << Log();
        ExpectLooksLikeReference("Privacy" + language, Shot());
        ExpectFaultsShow("Privacy" + language,
                         {Hidden("no text", "GDPRWindow", "Panel/Text"),
                          Hidden("no terms button", "GDPRWindow", "Panel/Buttons/Terms")});
        Tap("GDPRWindow", "Panel/Close");
        RunFor(1.1); // the tap's mark has faded
        Tap("MenuWindow", "Panel/Close");
        RunFor(1.1);                     // the tap's mark has faded
        main->SetAnimationsState(false); // the settings window gave them back as it went
        Tap("MainWindow", "Map");
        RunFor(1.1); // the scroll has settled and the tap's mark has faded
        ASSERT_TRUE(Visible("MapWindow")) << Log();
        ExpectLooksLikeReference("Map" + language, Shot());
        MapContainer* map = windows()->GetWindow<MapWindow>()->container();
        ASSERT_FALSE(map->sequences().empty());
        // The player's own block, which the map scrolled to.
        engine::GameObject* block = nullptr;
        for (const engine::Ref<SequenceInMap>& sequence : map->sequences()) {
            if (sequence && sequence->sequence() == map->range().current) {
                block = &sequence->gameObject();
            }
        }
        ASSERT_NE(block, nullptr);
        ExpectFaultsShow(
            "Map" + language,
            {Hidden("no title", "MapWindow", "Panel/Title"),
             {"no block picture", [block] { block->Find("Card/Background")->SetActive(false); },
              [block] { block->Find("Card/Background")->SetActive(true); }},
             {"no road", [block] { block->Find("Card/Road")->SetActive(false); },
              [block] { block->Find("Card/Road")->SetActive(true); }}});

        Tap("MapWindow", "Panel/Close");
        RunFor(1.1); // the tap's mark has faded
        // The question window, the tap hint of the tutorial and the loading bar at its middle.
        windows()->ShowWindow<ConfirmationWindow>(std::function<void()>([] {}));
        RunFor(1.1); // the tap's mark has faded
        ExpectLooksLikeReference("Confirmation" + language, Shot());
        ExpectFaultsShow(
            "Confirmation" + language,
            {Hidden("no message", "ConfirmationWindow", "Panel/Message"),
             Hidden("no confirm label", "ConfirmationWindow", "Panel/Buttons/Confirm/Face/Label")});
        windows()->GetWindow<ConfirmationWindow>()->Hide();
        LoadWindow* load = windows()->ShowWindow<LoadWindow>();
        ASSERT_NE(load, nullptr);
        load->StartRoutine(load->Load(0.1f, 0.6f));
        RunFor(1.1); // the tap's mark has faded
        ExpectLooksLikeReference("Loading" + language, Shot());
        load->Hide();
        main->Hide();
        LandingForPlayWindow* hint = windows()->ShowWindow<LandingForPlayWindow>();
        ASSERT_NE(hint, nullptr);
        hint->StopAllRoutines(); // the pulse held still
        RunFor(1.1);             // the tap's mark has faded
        ExpectLooksLikeReference("Hint" + language, Shot());
    }

    engine::GlRenderer* renderer = nullptr;
};

TEST_F(ScreensLookTest, TheMenusInEnglish) {
    LookAtTheMenus("English");
}

// Right to left: the rows' labels and switches change sides, the close buttons stand top left.
TEST_F(ScreensLookTest, TheMenusInArabic) {
    LookAtTheMenus("Arabic");
}

} // namespace
} // namespace game
