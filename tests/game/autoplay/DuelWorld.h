#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCameraSystem.h"
#include "game/autoplay/Autoplay.h"
#include "game/duel/DuelComponents.h"
#include "game/duel/DuelDirector.h"
#include "game/movement/MovementComponents.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/windows/WindowComponents.h"
#include "game/units/UnitComponents.h"
#include "game/weapons/WeaponComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// The duel scene of the game's content (the build's assets, with the configuration bundle) in
// a world whose systems run in the game's order: input first, then physics, animation,
// particles, tweens, cameras and the interface. Frames are 1/60 s; the log's lines are kept.
class DuelWorld : public ::testing::Test {
protected:
    DuelWorld() {
        static const bool registered = [] {
            engine::RegisterRenderComponents();
            engine::RegisterRenderPlatformComponents();
            engine::RegisterPhysicsComponents();
            engine::RegisterAnimationTypes();
            engine::RegisterParticleTypes();
            engine::RegisterTweenComponents();
            engine::RegisterVirtualCameraComponents();
            engine::RegisterUiComponents();
            RegisterWindowComponents();
            RegisterScreenComponents();
            RegisterMovementComponents();
            RegisterUnitComponents();
            RegisterWeaponComponents();
            RegisterDuelComponents();
            return true;
        }();
        (void)registered;
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        engine::Log::SetListener(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~DuelWorld() override {
        engine::Log::SetListener({});
        if (world) {
            world->Shutdown();
        }
        world.reset();
        engine::Input::Reset();
        engine::Application::ClearQuitRequest();
    }

    // A fresh world on the seed with the duel (or another scene its director runs) built in it;
    // the bot, when asked for, is the game's own (Autoplay::Start).
    void Build(std::uint32_t seed, bool bot = true, const std::string& path = "Scenes/Duel") {
        if (world) {
            world->Shutdown();
        }
        lines.clear();
        engine::Application::ClearQuitRequest();
        world = std::make_unique<engine::World>();
        engine::Random::InitState(seed);
        world->AddSystem<engine::InputSystem>();
        engine::InstallPhysics(*world);
        engine::AnimationSystem::Of(*world);
        engine::ParticleSimulation::Of(*world);
        engine::TweenRunner::Of(*world);
        engine::VirtualCameraSystem::Of(*world);
        engine::UiSystem::Of(*world);
        scene = engine::Assets::Instantiate(path);
        ASSERT_NE(scene, nullptr);
        director = scene->GetComponent<DuelDirector>();
        ASSERT_NE(director, nullptr);
        if (bot) {
            Autoplay::Start(*world);
        }
    }
    // Frames until the duel is over (the agent at the finish or dead), at most `seconds`.
    void PlayOut(double seconds = 40.0) {
        for (int frame = 0; frame < int(seconds * 60.0) && !director->finished(); ++frame) {
            world->Step();
        }
    }

    std::vector<Unit*> Enemies() const {
        std::vector<Unit*> enemies;
        for (Unit* unit : world->FindObjectsOfType<Unit>()) {
            if (unit->commandType() == UnitCommand::Enemy) {
                enemies.push_back(unit);
            }
        }
        return enemies;
    }
    int LinesWith(const std::string& part) const {
        int count = 0;
        for (const std::string& line : lines) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<engine::World> world;
    engine::GameObject* scene = nullptr;
    DuelDirector* director = nullptr;
    std::vector<std::string> lines;
};

} // namespace game::testing
