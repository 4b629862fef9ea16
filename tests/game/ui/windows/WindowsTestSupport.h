#pragma once

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/windows/WindowComponents.h"
#include "game/ui/windows/WindowStacking.h"
#include "game/ui/windows/WindowTypes.h"
#include "game/ui/windows/WindowsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace game::testing {

// A window that stacks as the game's window of the same name does.
template <const char* NAME> class StackedWindow : public ParameterlessWindow {
public:
    int ZOrder() const override { return StackingOf(NAME).zOrder; }
    bool NeedShowBackground() const override { return StackingOf(NAME).needShowBackground; }
    bool CanBeClosedByBackground() const override {
        return StackingOf(NAME).canBeClosedByBackground;
    }
};

inline constexpr char MAIN[] = "MainWindow";
inline constexpr char COINS[] = "CoinsCounterWindow";
inline constexpr char MENU[] = "MenuWindow";
inline constexpr char MAP[] = "MapWindow";
inline constexpr char WIN[] = "WinWindow";

class MainWindow : public StackedWindow<MAIN> {};
class CoinsCounterWindow : public StackedWindow<COINS> {};
class MenuWindow : public StackedWindow<MENU> {};
class MapWindow : public StackedWindow<MAP> {};
class WinWindow : public StackedWindow<WIN> {};
// A main window of another look: still the main screen.
class BigMainWindow : public MainWindow {};

// A confirmation that takes the price it asks about.
class ConfirmationWindow : public ParameterWindow<int> {
public:
    std::vector<int> prices;

protected:
    void OnShowWith(int price) override { prices.push_back(price); }
};

// A reward screen that takes the coins and the multiplier it shows.
class RewardWindow : public ParameterWindow<int, int> {
public:
    std::vector<int> shown;

protected:
    void OnShowWith(int coins, int multiplier) override {
        shown.push_back(coins);
        shown.push_back(multiplier);
    }
};

// The base of the control windows, asked for by itself, and one concrete control window.
class ControlWindow : public ParameterlessWindow {
public:
    int ZOrder() const override { return StackingOf("HoldControlWindow").zOrder; }
    bool NeedShowBackground() const override { return false; }
    virtual void Wire() = 0;
};
class HoldControlWindow : public ControlWindow {
public:
    void Wire() override {}
};

// Stays in sight until its animation ends in "hidden".
class AnimatedWindow : public ParameterlessWindow {
public:
    bool MustHasAnimation() const override { return true; }
};

// Not in the window set.
class MissingWindow : public ParameterlessWindow {};

// Registers the interface parts a window template uses, once per run.
inline void RegisterTestTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterUiComponents();
    engine::RegisterAnimationTypes();
    RegisterWindowComponents();
    RegisterWindow<MainWindow>("MainWindow");
    RegisterWindow<BigMainWindow>("BigMainWindow");
    RegisterWindow<CoinsCounterWindow>("CoinsCounterWindow");
    RegisterWindow<MenuWindow>("MenuWindow");
    RegisterWindow<MapWindow>("MapWindow");
    RegisterWindow<WinWindow>("WinWindow");
    RegisterWindow<ConfirmationWindow>("ConfirmationWindow");
    RegisterWindow<HoldControlWindow>("HoldControlWindow");
    RegisterWindow<RewardWindow>("RewardWindow");
    RegisterWindow<AnimatedWindow>("AnimatedWindow");
    engine::RegisterTypeName<ControlWindow>("ControlWindow");
    engine::RegisterTypeName<MissingWindow>("MissingWindow");
}

// A window manager built from the game's own manager template and animations, over a window
// set of small test windows written to a scratch asset folder beside a copy of them.
class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        RegisterTestTypes();
        engine::Screen::SetSize(360, 640);
        _root = fs::temp_directory_path() /
                ("rushline-windows-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root);
        // The framework's own templates (the manager, the window base and its animation); the
        // game's screens and the interface showcase's windows are built by their own tests,
        // with the types they name.
        fs::create_directories(_root / "Windows");
        for (const char* part : {"WindowsController.json", "WindowBase.json", "Animations"}) {
            fs::copy(fs::path(RUSHLINE_SOURCE_DIR) / "content" / "Windows" / part,
                     _root / "Windows" / part, fs::copy_options::recursive);
        }
        for (const char* name :
             {"MainWindow", "BigMainWindow", "CoinsCounterWindow", "MenuWindow", "MapWindow",
              "WinWindow", "ConfirmationWindow", "HoldControlWindow", "RewardWindow"}) {
            WriteWindow(name, false);
        }
        WriteWindow("AnimatedWindow", true);
        // BigMainWindow comes after MainWindow, so asking for a MainWindow finds MainWindow's.
        Write("Windows/WindowSet.json",
              R"({"$type": "WindowSet", "controller": "Windows/WindowsController", "windows": [
                  "Test/MainWindow", "Test/BigMainWindow", "Test/CoinsCounterWindow",
                  "Test/MenuWindow", "Test/MapWindow", "Test/WinWindow",
                  "Test/ConfirmationWindow", "Test/HoldControlWindow", "Test/AnimatedWindow",
                  "Test/RewardWindow"]})");
        engine::Assets::SetRoot(_root);
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            (level == engine::LogLevel::Error ? errors : lines).push_back(line);
        });
        engine::GameObject* object = engine::Assets::Instantiate("Windows/WindowsController");
        windows = object->GetComponent<WindowsController>();
        ASSERT_NE(windows, nullptr);
        windows->Init();
        background = windows->backgroundController();
        ASSERT_NE(background, nullptr);
    }

    void TearDown() override {
        engine::Log::SetListener({});
        world.Shutdown();
        engine::Assets::SetRoot(engine::Assets::DefaultRoot());
        std::filesystem::remove_all(_root);
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((_root / path).parent_path());
        std::ofstream(_root / path) << text;
    }
    // A window template nesting the game's window base, with the window component added.
    void WriteWindow(const std::string& type, bool animated) {
        const std::string base =
            animated
                ? R"("components": [{"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"$type": "CanvasGroup"}, {"$type": "Animator", "controller": "Windows/Animations/WindowController"},
                 {"$type": ")" +
                      type + R"("}])"
                : R"("components": [{"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"$type": "CanvasGroup"}, {"$type": ")" +
                      type + R"("}])";
        Write("Test/" + type + ".json", R"({"name": "Panel", )" + base + "}");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    std::vector<std::string> VisibleNames() const {
        std::vector<std::string> names;
        for (Window* w : windows->visibleWindows()) {
            names.push_back(w->name());
        }
        return names;
    }
    bool LogHas(const std::vector<std::string>& in, const std::string& text) const {
        for (const std::string& line : in) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::World world;
    WindowsController* windows = nullptr;
    BackgroundController* background = nullptr;
    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    std::filesystem::path _root;
};

} // namespace game::testing
