#include "tests/game/flow/FlowWorld.h"
#include "tests/gl/Xvfb.h"

#include "engine/gl/GlRenderer.h"
#include "engine/gl/Window.h"
#include "engine/locale/Localization.h"
#include "game/finish/Finish.h"
#include "game/flow/Level.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/HPBarsWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/screens/TargetsWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"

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

// No leak check here: the software GL driver's threads trip the leak checker's tracer at exit.
// The windows' own code is leak-checked by the headless screens tests.
// The binary's leak check is off (ScreensLookTest.cpp): the software GL driver's threads upset it.

namespace game {
namespace {

namespace fs = std::filesystem;

// An image: RGBA rows from the top, as PNG files keep them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
};

Image Load(const fs::path& path) {
    Image image;
    int channels = 0;
    // The game's pictures are loaded bottom row first, which stb keeps as a global setting.
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* pixels = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 4);
    if (pixels) {
        image.rgba.assign(pixels,
                          pixels + std::size_t(image.width) * std::size_t(image.height) * 4);
        stbi_image_free(pixels);
    }
    return image;
}

// The mean difference over the frame and the worst over tiles of 30 x 30 pixels, so that a part
// of the picture gone wrong (an icon, a number) counts even when the rest matches; within what
// llvmpipe builds differ by, as the engine's reference frames allow.
struct Difference {
    double mean = 255.0;
    double worstTile = 255.0;
    bool Matches() const { return mean <= 3.0 && worstTile <= 14.0; }
};

Difference Compare(const Image& a, const Image& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) {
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
                    for (int c = 0; c < 3; ++c) {
                        tile += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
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
    return fs::path(RUSHLINE_SOURCE_DIR) / "tests/game/ui/screens/look/reference" / (name + ".png");
}

// The display and the game window, shared by the suite.
struct Display {
    engine::test::Xvfb xvfb;
    std::unique_ptr<engine::Window> window;
    std::string error;
};
Display* display = nullptr;

// The game on its own scene and content, as in the flow's tests, drawn by the renderer the
// executable uses, on a 540 x 960 window (a phone's shape, 1.5 times the reference).
class HeadsUpLookTest : public testing::FlowWorld {
protected:
    static void SetUpTestSuite() {
        display = new Display();
        if (!display->xvfb.error().empty()) {
            display->error = display->xvfb.error();
            return;
        }
        try {
            display->window = std::make_unique<engine::Window>(engine::Window::Options{});
        } catch (const std::exception& e) {
            display->error = e.what();
        }
    }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }

    void SetUp() override {
        FlowWorld::SetUp();
        ASSERT_TRUE(display->error.empty()) << display->error;
    }

    // Starts a run as FlowWorld::Start does, with the renderer last, and runs to the menu.
    void StartDrawnToMenu(const std::string& language) {
        engine::PlayerPrefs::Open(data);
        engine::PlayerPrefs::SetString(engine::Localization::PREFS_KEY, language);
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        engine::InstallPhysics(*world);
        engine::AnimationSystem::Of(*world);
        engine::ParticleSimulation::Of(*world);
        engine::TweenRunner::Of(*world);
        engine::VirtualCameraSystem::Of(*world);
        engine::UiSystem::Of(*world);
        if (!engine::Audio::isOpen()) {
            engine::Audio::Open(true);
        }
        engine::AudioSystem::Of(*world);
        renderer = &world->AddSystem<engine::GlRenderer>(*display->window);
        renderer->SetPresent(false); // the frame stays in the back buffer to be read
        scene = engine::Assets::Instantiate("Scenes/Main");
        ASSERT_TRUE(RunUntil([this] { return session() && session()->levelIsReady(); }, 12.0))
            << Log();
    }

    void Play() {
        cycle()->LaunchLevel();
        Steps(2);
        auto* controls = windows()->GetWindow<StateChangeWindow>();
        ASSERT_NE(controls, nullptr);
        controls->Press(0);
        Steps(2);
    }

    Image Frame() const {
        Image image;
        std::vector<std::uint8_t> bottomUp = renderer->ReadScreen(image.width, image.height);
        image.rgba.resize(bottomUp.size());
        const std::size_t row = std::size_t(image.width) * 4;
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(&bottomUp[std::size_t(image.height - 1 - y) * row], row,
                        &image.rgba[std::size_t(y) * row]);
        }
        return image;
    }

    // Keeps the frame beside the test binaries (to look at) and compares it with its reference;
    // RUSHLINE_UPDATE_REFERENCE makes it the reference instead (look at it before committing).
    Difference AgainstReference(const std::string& name, const Image& frame) const {
        const fs::path out =
            fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / ("screens-look-" + name + ".png");
        stbi_write_png(out.string().c_str(), frame.width, frame.height, 4, frame.rgba.data(),
                       frame.width * 4);
        if (std::getenv("RUSHLINE_UPDATE_REFERENCE")) {
            fs::create_directories(ReferencePath(name).parent_path());
            fs::copy_file(out, ReferencePath(name), fs::copy_options::overwrite_existing);
        }
        const Image reference = Load(ReferencePath(name));
        EXPECT_FALSE(reference.rgba.empty()) << "no reference image at " << ReferencePath(name);
        return Compare(frame, reference);
    }

    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* found = windows()->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }

    // The frame with one part switched off must differ from the reference.
    void ExpectEachFaultFails(const Image& reference,
                              const std::vector<std::pair<std::string, std::string>>& parts) {
        for (const auto& [fault, path] : parts) {
            engine::GameObject* part = Find(path);
            ASSERT_NE(part, nullptr) << path;
            part->SetActive(false);
            Steps(2);
            const Difference d = Compare(Frame(), reference);
            EXPECT_FALSE(d.Matches())
                << fault << " passed: mean " << d.mean << ", worst tile " << d.worstTile;
            part->SetActive(true);
            Steps(2);
        }
    }

    engine::GlRenderer* renderer = nullptr;
};

const char* WINDOWS = "Canvas/Windows/";

// The level being ridden: the level bar, a hurt rifleman's bar over him and the agent's markers.
TEST_F(HeadsUpLookTest, HeadsUpDuringPlay) {
    StartDrawnToMenu("English");
    Play();
    RunFor(1.5);
    // A rifleman further on than the agent's shots reach is hurt, so that his bar stays up.
    const std::vector<Unit*> enemies =
        TargetLocator::Of(*world).GetUnitsForCommand(UnitCommand::Enemy);
    ASSERT_FALSE(enemies.empty());
    enemies.back()->health()->ApplyDamage(DamageInfo(nullptr, 1.0f, false));
    RunFor(0.25);
    const Image frame = Frame();
    const Difference d = AgainstReference("HeadsUp", frame);
    EXPECT_TRUE(d.Matches()) << "mean " << d.mean << ", worst tile " << d.worstTile;
    ExpectEachFaultFails(frame, {{"no level bar", std::string(WINDOWS) + "LevelProgressBar"},
                                 {"no health bars", std::string(WINDOWS) + "HPBarsWindow"}});
}

// A won level: the title, the earned coins with their coin, the collect button, and the counter
// with its spinning coin, over the dimmed track.
TEST_F(HeadsUpLookTest, WinWindowInEnglishAndArabic) {
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        StartDrawnToMenu(language);
        Play();
        session()->AddEarnedCoins(37);
        agent()->transform().SetPosition(level()->finish()->transform().position() -
                                         glm::vec3(0.0f, 0.0f, 0.5f));
        ASSERT_TRUE(RunUntil([this] { return windows()->IsWindowVisible<WinWindow>(); }, 10.0));
        RunFor(0.6);
        const Image frame = Frame();
        const Difference d = AgainstReference(std::string("Win-") + language, frame);
        EXPECT_TRUE(d.Matches()) << "mean " << d.mean << ", worst tile " << d.worstTile;
        const std::string win = std::string(WINDOWS) + "WinWindow/Panel/";
        ExpectEachFaultFails(frame, {{"no title", win + "Banner/Title"},
                                     {"no coin icon", win + "Coins/Coin"},
                                     {"no earned coins", win + "Coins/Count"},
                                     {"no collect label", win + "Collect/Face/Label"},
                                     {"no counter", std::string(WINDOWS) + "CoinsCounterWindow"}});
        Stop();
    }
}

// A lost level: the title and try again, with the counter; no skip offer while no video can pay
// for it.
TEST_F(HeadsUpLookTest, LoseWindowInEnglishAndArabic) {
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        StartDrawnToMenu(language);
        Play();
        agent()->health()->Kill();
        ASSERT_TRUE(RunUntil([this] { return windows()->IsWindowVisible<LoseWindow>(); }, 4.0));
        RunFor(0.6);
        const Image frame = Frame();
        const Difference d = AgainstReference(std::string("Lose-") + language, frame);
        EXPECT_TRUE(d.Matches()) << "mean " << d.mean << ", worst tile " << d.worstTile;
        const std::string lose = std::string(WINDOWS) + "LoseWindow/Panel/";
        ExpectEachFaultFails(frame, {{"no title", lose + "Banner/Title"},
                                     {"no try again label", lose + "Try Again/Face/Label"},
                                     {"no counter", std::string(WINDOWS) + "CoinsCounterWindow"}});
        Stop();
    }
}

} // namespace
} // namespace game
