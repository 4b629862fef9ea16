#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/LocalNotificationClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraSystem.h"
#include "game/catalogue/LocationAppearance.h"
#include "game/finish/FinishComponents.h"
#include "game/finish/LootComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/G.h"
#include "game/flow/GameCycle.h"
#include "game/flow/Level.h"
#include "game/flow/Session.h"
#include "game/movement/MovementComponents.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/scenery/SceneryComponents.h"
#include "game/services/AudioManager.h"
#include "game/services/DeviceServiceComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/windows/WindowComponents.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/UnitComponents.h"
#include "game/util/LaunchOptions.h"
#include "game/weapons/WeaponComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// Every component type the game's scene, levels and windows name, registered once per binary.
inline void RegisterFlowTestTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterRenderComponents();
    engine::RegisterRenderPlatformComponents();
    engine::RegisterAudioComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimationTypes();
    engine::RegisterParticleTypes();
    engine::RegisterTweenComponents();
    engine::RegisterVirtualCameraComponents();
    engine::RegisterUiComponents();
    RegisterWindowComponents();
    RegisterServiceComponents();
    RegisterDeviceServiceComponents();
    RegisterMovementComponents();
    RegisterUnitComponents();
    RegisterWeaponComponents();
    RegisterFinishComponents();
    engine::RegisterPathComponents();
    RegisterLootComponents();
    RegisterScreenComponents();
    RegisterFlowComponents();
    RegisterSceneryComponents();
}

// A log line and the game time it was written at.
struct TimedLine {
    double time = 0.0;
    std::string text;
};

// The game as the executable runs it headless: the build's assets, a world with the engine's
// systems, a data folder of the test's own (kept across the runs of one test, so a second run
// loads what the first stored), and the main scene. Frames are 1/60 s.
class FlowWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFlowTestTypes();
        char pattern[] = "/tmp/rushline-flow-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        data = pattern;
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        engine::Application::SetPersistentDataPath(data);
        engine::Screen::SetSize(540, 960);
        LaunchOptions options;
        options.headless = true;
        options.dataDir = data;
        LaunchOptions::Publish(options);
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            const double time = world ? world->timeState().time : 0.0;
            lines.push_back({time, line});
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }

    void TearDown() override {
        Stop();
        engine::Log::SetListener({});
        LaunchOptions::Publish({});
        engine::Application::SetPersistentDataPath({});
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        std::filesystem::remove_all(data);
    }

    // Starts a run: the store opened, the world made, the main scene built (G wakes in it).
    void Start() {
        engine::PlayerPrefs::Open(data);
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
        if (beforeScene) {
            beforeScene(*world);
        }
        scene = engine::Assets::Instantiate("Scenes/Main");
    }

    // Ends a run as the executable does: quit hooks, the world, the store, the run's statics.
    void Stop() {
        if (world) {
            world->Shutdown();
            world.reset();
        }
        engine::PlayerPrefs::Close();
        engine::LocalNotificationClient::Use(nullptr);
        engine::AttributionClient::ResetInstances();
        Settings::Reset();
        engine::Localization::Reset();
        AudioManager::ResetInstance();
        LocationAppearance::Install(nullptr);
        scene = nullptr;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world->Step();
        }
    }
    void RunFor(double seconds) { Steps(int(seconds * 60.0 + 0.5)); }
    // Steps until done() holds; false when the seconds of game time ran out first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < int(seconds * 60.0) && !done(); ++frame) {
            world->Step();
        }
        return done();
    }

    // Called by Start with the new world just before the scene is built (the executable's input
    // system and bot, say).
    std::function<void(engine::World&)> beforeScene;

    G* root() const { return G::Instance(); }
    GameCycle* cycle() const { return root() ? root()->Game() : nullptr; }
    Session* session() const { return cycle() ? cycle()->session() : nullptr; }
    WindowsController* windows() const { return root() ? root()->Windows() : nullptr; }
    Level* level() const { return session() ? session()->level() : nullptr; }
    Unit* agent() const { return session() ? session()->agent() : nullptr; }

    // Starts and runs until the first level waits in the menu.
    void StartToMenu() {
        Start();
        ASSERT_TRUE(RunUntil([this] { return session() && session()->levelIsReady(); }, 12.0))
            << Log();
    }

    bool Logged(const std::string& text) const {
        for (const TimedLine& line : lines) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    int CountLogged(const std::string& text) const {
        int count = 0;
        for (const TimedLine& line : lines) {
            count += line.text.find(text) != std::string::npos;
        }
        return count;
    }
    // The game time of the first line holding text; -1 when none does.
    double TimeOf(const std::string& text) const {
        for (const TimedLine& line : lines) {
            if (line.text.find(text) != std::string::npos) {
                return line.time;
            }
        }
        return -1.0;
    }
    std::string Log() const {
        std::string all;
        for (const TimedLine& line : lines) {
            all += line.text;
        }
        return all;
    }
    std::vector<std::string> VisibleWindows() const {
        std::vector<std::string> names;
        if (windows()) {
            for (Window* window : windows()->visibleWindows()) {
                names.push_back(window->name());
            }
        }
        return names;
    }

    std::filesystem::path data;
    std::unique_ptr<engine::World> world;
    engine::GameObject* scene = nullptr;
    std::vector<TimedLine> lines;
    std::vector<std::string> errors;
};

} // namespace game::testing
