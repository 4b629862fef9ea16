#pragma once

#include "tests/game/flow/FlowWorld.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/DailyRewardWindow.h"
#include "game/ui/screens/OfflineBonusWindow.h"

#include <fstream>
#include <string>

namespace game::testing {

// The game as a player meets its menus: the main scene on the build's assets, the remote values
// arriving at once (so the loading does not wait for them), the input system in front of the
// interface so that taps go the way a finger's do, and a browser that only records what it is
// asked to open.
class ScreensWorld : public FlowWorld {
protected:
    void SetUp() override {
        FlowWorld::SetUp();
        const std::filesystem::path remote = data / "remote.json";
        std::ofstream(remote) << "{}";
        LaunchOptions options;
        options.headless = true;
        options.dataDir = data;
        options.remoteConfig = remote.string();
        LaunchOptions::Publish(options);
        engine::UrlOpener::SetLaunchBrowser(false);
        engine::UrlOpener::Clear();
    }
    void TearDown() override {
        engine::UrlOpener::Clear();
        engine::Input::Reset();
        FlowWorld::TearDown();
    }

    // A run whose world reads input first, as the executable's does.
    void StartWithInput() {
        Start();
        world->AddSystem<engine::InputSystem>();
    }
    // Starts and waits in the menu until the level's fade has cleared.
    void StartToClearMenu() {
        StartWithInput();
        ASSERT_TRUE(RunUntil(
            [this] { return session() && session()->levelIsReady() && !Visible("WaitingWindow"); },
            12.0))
            << Log();
        // A later run's time rewards come up over the menu once a run; the menus' tests put
        // them away as a player would after taking them.
        RunFor(0.1);
        if (WindowsController* controller = windows()) {
            controller->CloseWindow<OfflineBonusWindow>();
            controller->CloseWindow<DailyRewardWindow>();
        }
        RunFor(1.0);
    }

    // The player's progress as the save stores it: level `levelNumber` (counting the tutorial's
    // three), the designers' default sequence.
    void StoreProgress(int levelNumber) {
        engine::PlayerPrefs::Open(data);
        engine::PlayerPrefs::SetInt("completed", levelNumber);
        engine::PlayerPrefs::SetInt("coins", 120);
        engine::PlayerPrefs::SetInt("keys", 0);
        engine::PlayerPrefs::SetString(
            "sequence", "101.102.103.104.151.105.106.107.191.152.108.109.110.111.153.112.101."
                        "102.192.154");
        engine::PlayerPrefs::SetFloat("version", 0.22f);
        engine::PlayerPrefs::SetString("skulls", R"({"ids":[]})");
        engine::PlayerPrefs::Close();
    }
    void StoreLanguage(const std::string& language) {
        engine::PlayerPrefs::Open(data);
        engine::PlayerPrefs::SetString(engine::Localization::PREFS_KEY, language);
        engine::PlayerPrefs::Close();
    }

    bool Visible(const std::string& window) const {
        for (const std::string& name : VisibleWindows()) {
            if (name == window) {
                return true;
            }
        }
        return false;
    }
    // An object of a window by its path under the window ("Panel/Close"); null when missing.
    engine::GameObject* Part(const std::string& window, const std::string& path) const {
        engine::GameObject* container =
            windows() ? windows()->gameObject().Find("Canvas/Windows") : nullptr;
        engine::GameObject* root = container ? container->Find(window) : nullptr;
        return root && !path.empty() ? root->Find(path) : root;
    }
    static glm::vec2 Centre(const engine::GameObject& object) {
        const engine::RectTransform& rt = *object.GetComponent<engine::RectTransform>();
        const auto c = rt.GetWorldCorners();
        return rt.WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    }
    // A finger's tap on a part of a window: down in one frame, up in the next, and two more
    // frames for the press and the click to reach the interface, which reads the input the
    // frame after it arrives.
    void Tap(const std::string& window, const std::string& path) {
        engine::GameObject* part = Part(window, path);
        ASSERT_NE(part, nullptr) << window << "/" << path;
        const glm::vec2 at = Centre(*part);
        engine::Input::Enqueue(engine::InputEvent::PointerDown(0, at));
        Steps(1);
        engine::Input::Enqueue(engine::InputEvent::PointerUp(0, at));
        Steps(3);
    }
};

} // namespace game::testing
