#include "apps/rushline/GameModules.h"

#include "apps/rushline/ContentChecks.h"
#include "apps/rushline/SceneDump.h"
#include "engine/anim/AnimationEventCounter.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ColorPalette.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Window.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/Localization.h"
#include "engine/mesh/SliceOnStart.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraSystem.h"
#include "game/catalogue/CatalogueCheck.h"
#include "game/crosspromo/CrossPromoComponents.h"
#include "game/duel/DuelComponents.h"
#include "game/finish/Finish.h"
#include "game/finish/FinishComponents.h"
#include "game/finish/Key.h"
#include "game/finish/LootChest.h"
#include "game/finish/LootComponents.h"
#include "game/finish/LootSpawner.h"
#include "game/finish/TrackCoins.h"
#include "game/flow/CameraManager.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/G.h"
#include "game/flow/GameCycle.h"
#include "game/flow/InfinityLevel.h"
#include "game/flow/Level.h"
#include "game/flow/LevelCheck.h"
#include "game/flow/LevelPlay.h"
#include "game/flow/Session.h"
#include "game/movement/FallTrigger.h"
#include "game/movement/MovementComponents.h"
#include "game/movement/PlayerMovement.h"
#include "game/movement/Trampoline.h"
#include "game/persistence/Save.h"
#include "game/scenery/SceneryComponents.h"
#include "game/services/DeviceServiceComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/track/DisableColliderOnCollide.h"
#include "game/track/FireWorksTrigger.h"
#include "game/track/Nitro.h"
#include "game/track/PillarLight.h"
#include "game/track/RoadGenerator.h"
#include "game/track/RotateObject.h"
#include "game/track/TrackComponents.h"
#include "game/track/VerticalMoving.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoadWindow.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/showcase/ShowcaseComponents.h"
#include "game/ui/windows/WindowComponents.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/BreakingReachCheck.h"
#include "game/units/Fever.h"
#include "game/units/Health.h"
#include "game/units/ModelController.h"
#include "game/units/State.h"
#include "game/units/Unit.h"
#include "game/units/UnitComponents.h"
#include "game/weapons/ArrowVolley.h"
#include "game/weapons/DestructibleLootBox.h"
#include "game/weapons/DestructibleWall.h"
#include "game/weapons/DistanceExplosion.h"
#include "game/weapons/ExplotionBoxInRope.h"
#include "game/weapons/ExplotionBoxexWithRope.h"
#include "game/weapons/LeverArm.h"
#include "game/weapons/ShowcaseRun.h"
#include "game/weapons/ShutterBox.h"
#include "game/weapons/WeaponComponents.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {
// The run's one window, and the screenshot it was asked for.
std::unique_ptr<engine::Window> window;
std::filesystem::path screenshotPath;
double screenshotAt = -1.0;
} // namespace

std::string OpenWindow() {
    try {
        window = std::make_unique<engine::Window>(engine::Window::Options{});
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void CloseWindow() {
    engine::Audio::Close();
    window.reset();
}

bool WindowOpen() {
    return window != nullptr;
}

std::string OpenSound() {
    if (engine::Audio::Open(false)) {
        return {};
    }
    return engine::Audio::deviceError();
}

void TakeScreenshotAt(const std::filesystem::path& path, double seconds) {
    screenshotPath = path;
    screenshotAt = seconds;
}

std::string ScreenshotResult(engine::World& world) {
    auto* renderer = world.GetSystem<engine::GlRenderer>();
    if (!renderer) {
        return "no renderer";
    }
    if (!renderer->screenshotTaken()) {
        return "the run ended before the screenshot's time";
    }
    return renderer->screenshotError();
}

// Every template and every typed data asset under the asset root, built and loaded without
// running any hook; one problem per fault, naming the file, the object and the field. The layer
// names come first from the content's layer file, as the game's start loads them, so that
// templates may name their layers.
static std::vector<std::string>
CheckTemplatesAndDataAssets(const ContentCheckContext& /*context*/) {
    std::vector<std::string> problems;
    if (engine::Assets::Exists(engine::PhysicsLayers::CONTENT_PATH)) {
        try {
            engine::PhysicsLayers::LoadFromContent();
        } catch (const std::exception& error) {
            problems.push_back(std::string("layers not loaded: ") + error.what());
        }
    }
    for (const engine::AssetError& fault : engine::Assets::CheckAll()) {
        problems.push_back(fault.what());
    }
    return problems;
}

// One line per layer, in the order the layers build on each other.
void RegisterModules() {
    ContentChecks::Add("templates and data assets", CheckTemplatesAndDataAssets);
    // Renderers and physics: meshes, materials, bodies, colliders, joints, ragdolls and probes.
    engine::RegisterRenderComponents();
    engine::RegisterRenderPlatformComponents(); // cameras, the sun, sky and fog, material helpers
    engine::Assets::CheckUntypedAs<engine::ColorPalette>(engine::ColorPalette::CONTENT_PATH);
    engine::RegisterAudioComponents();
    engine::RegisterPhysicsComponents();
    // Animation and particles: components, controllers and clips, and their live state in the
    // scene dump (layers and states, clip event and IK pass counts, particle counts).
    engine::RegisterAnimationTypes();
    SceneDump::AddDumper<engine::Animator>([](engine::Animator& a) { return a.DumpState(); });
    SceneDump::AddDumper<engine::AnimationEventCounter>([](engine::AnimationEventCounter& c) {
        return nlohmann::json{{"total", c.total()}, {"counts", c.counts()}};
    });
    engine::RegisterParticleTypes();
    SceneDump::AddDumper<engine::ParticleSystem>(
        [](engine::ParticleSystem& p) { return p.DumpState(); });
    // Tweens, virtual cameras, paths and roads, mesh slicing, with their live state in the dump.
    engine::RegisterTweenComponents();
    SceneDump::AddDumper<engine::TweenPlayer>([](engine::TweenPlayer& p) { return p.DumpState(); });
    engine::RegisterVirtualCameraComponents();
    SceneDump::AddDumper<engine::VirtualCamera>(
        [](engine::VirtualCamera& c) { return c.DumpState(); });
    SceneDump::AddDumper<engine::CameraBrain>([](engine::CameraBrain& b) { return b.DumpState(); });
    engine::RegisterPathComponents();
    SceneDump::AddDumper<engine::BezierPath>([](engine::BezierPath& p) {
        return nlohmann::json{{"length", p.length()}};
    });
    SceneDump::AddDumper<engine::RoadBuilder>([](engine::RoadBuilder& r) { return r.DumpState(); });
    SceneDump::AddDumper<engine::PathFollower>(
        [](engine::PathFollower& f) { return f.DumpState(); });
    engine::RegisterMeshComponents();
    SceneDump::AddDumper<engine::SliceOnStart>(
        [](engine::SliceOnStart& s) { return s.DumpState(); });
    // The interface toolkit (canvases, rectangles, images, texts, controls) and the
    // translation tables.
    engine::RegisterUiComponents();
    ContentChecks::Add("translations", [](const ContentCheckContext&) {
        return engine::Localization::CheckTables();
    });
    // The window manager: its components and the window set; the visible stack and the
    // background's state in the scene dump.
    RegisterWindowComponents();
    SceneDump::AddDumper<WindowsController>([](WindowsController& w) {
        nlohmann::json visible = nlohmann::json::array();
        for (Window* window : w.visibleWindows()) {
            visible.push_back(window->name());
        }
        nlohmann::json state{{"visibleWindows", visible}, {"queued", w.queuedCount()}};
        BackgroundController* fader = w.backgroundController();
        if (fader && fader->backgroundImage()) {
            state["background"] = {{"shown", fader->backgroundImage()->enabled()},
                                   {"alpha", fader->backgroundImage()->color().a}};
        }
        return state;
    });
    // The interface showcase's two windows and the script that opens them.
    RegisterShowcaseComponents();
    // Services: the advertising manager, notifications and their settings; the audio manager,
    // the reviewer and the language chooser; the cross-promotion panel and its video player.
    RegisterServiceComponents();
    RegisterDeviceServiceComponents();
    RegisterCrossPromoComponents();
    // Movement, units and weapons: the agent's locomotion, the combatants, their hit points,
    // behaviour states, fever, shields and figures, their guns and shots.
    RegisterMovementComponents();
    RegisterUnitComponents();
    RegisterWeaponComponents();
    SceneDump::AddDumper<Unit>([](Unit& unit) {
        const auto& targets = unit.GetTargets();
        nlohmann::json state{{"alive", unit.IsAlive()},
                             {"hp", unit.health() ? unit.health()->amount() : 0.0f},
                             {"state", engine::TypeNameOf(unit.currentState())},
                             {"targets", targets ? int(targets->size()) : -1}};
        // The figure's bones: all kinematic while the unit stands, all dynamic once it has
        // fallen as a ragdoll.
        if (const ModelController* model = unit.modelController()) {
            int bodies = 0;
            int dynamic = 0;
            for (const auto* body : model->GetComponentsInChildren<engine::Rigidbody>(true)) {
                ++bodies;
                dynamic += body->isKinematic() ? 0 : 1;
            }
            state["ragdoll"] = {{"bodies", bodies}, {"dynamic", dynamic}};
        }
        return state;
    });
    SceneDump::AddDumper<Fever>([](Fever& fever) {
        return nlohmann::json{{"value", fever.value()}, {"working", fever.isWorking()}};
    });
    // The track's jumps, trampolines, falls and objects, and what they have done so far.
    RegisterTrackComponents();
    SceneDump::AddDumper<PlayerMovement>([](PlayerMovement& movement) {
        return nlohmann::json{{"jumping", movement.isJump()}, {"falling", movement.isFalling()}};
    });
    SceneDump::AddDumper<Trampoline>([](Trampoline& t) { return t.DumpState(); });
    SceneDump::AddDumper<FallTrigger>([](FallTrigger& fall) {
        return nlohmann::json{{"falls", fall.falls()}};
    });
    SceneDump::AddDumper<RotateObject>([](RotateObject& bar) { return bar.DumpState(); });
    SceneDump::AddDumper<VerticalMoving>([](VerticalMoving& lift) { return lift.DumpState(); });
    SceneDump::AddDumper<PillarLight>([](PillarLight& pillar) {
        return nlohmann::json{{"burst", pillar.isBurst()}};
    });
    SceneDump::AddDumper<DisableColliderOnCollide>([](DisableColliderOnCollide& prop) {
        return nlohmann::json{{"dropped", prop.isDropped()}, {"hitByAgent", prop.isHitByAgent()}};
    });
    SceneDump::AddDumper<FireWorksTrigger>([](FireWorksTrigger& gate) {
        return nlohmann::json{{"bursts", gate.bursts()}};
    });
    SceneDump::AddDumper<Nitro>([](Nitro& nitro) {
        return nlohmann::json{{"taken", nitro.isTaken()}};
    });
    SceneDump::AddDumper<RoadGenerator>([](RoadGenerator& road) {
        return nlohmann::json{{"built", road.isBuilt()}};
    });
    // Breakables and hazards: whether each has broken, burst, gone off or been spent.
    const auto broken = [](BreakableTarget& target) {
        return nlohmann::json{{"broken", target.isBroken()}};
    };
    SceneDump::AddDumper<DestructibleWall>(broken);
    SceneDump::AddDumper<DestructibleLootBox>(broken);
    SceneDump::AddDumper<ExplotionBoxInRope>(broken);
    SceneDump::AddDumper<ExplotionBoxexWithRope>(broken);
    SceneDump::AddDumper<LeverArm>([](LeverArm& lever) {
        return nlohmann::json{{"broken", lever.isBroken()},
                              {"switcherState", lever.switcherState()}};
    });
    SceneDump::AddDumper<ShutterBox>([](ShutterBox& crate) {
        return nlohmann::json{{"burst", crate.isBurst()}, {"partsFlying", crate.partsFlying()}};
    });
    SceneDump::AddDumper<ArrowVolley>([](ArrowVolley& volley) {
        return nlohmann::json{{"spent", volley.isSpent()}, {"attacking", volley.isAttacking()}};
    });
    SceneDump::AddDumper<DistanceExplosion>([](DistanceExplosion& exploder) {
        return nlohmann::json{{"alarmed", exploder.isAlarmed()}};
    });
    SceneDump::AddDumper<ShowcaseRun>([](ShowcaseRun& run) {
        return nlohmann::json{{"breaking", run.breaking()}, {"defending", run.defending()}};
    });
    // The agent must be able to break what it stops before.
    ContentChecks::Add(BreakingReachCheck::NAME,
                       [](const ContentCheckContext&) { return BreakingReachCheck::Run(); });
    // Scenery: the scene's side of a location's look, and the rows of roadside props that
    // environments are made of.
    RegisterSceneryComponents();
    // The finish at the end of each level, and the game's windows (loading, fade, menu,
    // controls, heads-up, end screens).
    RegisterFinishComponents();
    SceneDump::AddDumper<Finish>([](Finish& finish) {
        return nlohmann::json{{"acting", finish.isActing()},
                              {"remainDistance", finish.lastRemainDistance()}};
    });
    // Coins, keys and loot: what was laid, picked up, opened and thrown.
    RegisterLootComponents();
    SceneDump::AddDumper<TrackCoins>([](TrackCoins& coins) {
        return nlohmann::json{{"laid", coins.laid()}};
    });
    SceneDump::AddDumper<Key>([](Key& key) {
        return nlohmann::json{{"collected", key.isCollected()}, {"flying", key.isFlying()}};
    });
    SceneDump::AddDumper<LootChest>([](LootChest& chest) {
        return nlohmann::json{{"opened", chest.isOpened()}};
    });
    SceneDump::AddDumper<LootSpawner>([](LootSpawner& spawner) {
        return nlohmann::json{{"spawns", spawner.spawnCount()},
                              {"piecesThrown", spawner.piecesThrown()}};
    });
    RegisterScreenComponents();
    SceneDump::AddDumper<LoadWindow>([](LoadWindow& window) {
        return nlohmann::json{{"progress", window.progress()}};
    });
    SceneDump::AddDumper<LevelProgressBar>([](LevelProgressBar& bar) {
        return nlohmann::json{{"polls", bar.pollCount()}};
    });
    // The duel scene's director.
    RegisterDuelComponents();
    // Game flow: the root object, the game cycle and its session, the levels and the cameras;
    // the level, buff and location catalogues and the level templates they name.
    RegisterFlowComponents();
    SceneDump::AddDumper<G>([](G& root) {
        return nlohmann::json{{"loaded", root.isLoaded()},
                              {"level", root.save() ? int(root.save()->LevelNumber()) : 0},
                              {"levelId", root.save() ? root.save()->LevelID() : 0}};
    });
    SceneDump::AddDumper<Session>([](Session& session) {
        return nlohmann::json{{"levelIsReady", session.levelIsReady()},
                              {"gameIsOn", session.gameIsOn()},
                              {"loading", session.isLoading()},
                              {"earnedCoins", session.EarnedCoins()},
                              {"earnedKeys", session.EarnedKeys()},
                              {"controlType", engine::EnumName(session.controlType())}};
    });
    const auto dumpLevel = [](Level& level) {
        nlohmann::json state{{"inGame", level.inGame()},
                             {"levelIsFinish", level.levelIsFinish()},
                             {"won", level.isWon()},
                             {"agentDied", level.agentDied()},
                             {"progress", level.Progress()}};
        if (auto* endless = dynamic_cast<InfinityLevel*>(&level)) {
            state["completedChunks"] = endless->completedChunks();
            state["chunks"] = endless->views().size();
        }
        return state;
    };
    // Dumpers go by the exact type: the endless level needs its own entry.
    SceneDump::AddDumper<Level>(dumpLevel);
    SceneDump::AddDumper<InfinityLevel>(
        [dumpLevel](InfinityLevel& level) { return dumpLevel(level); });
    SceneDump::AddDumper<LevelPlay>([](LevelPlay& play) {
        return nlohmann::json{{"outcome", play.outcome()}, {"bossDown", play.bossDown()}};
    });
    SceneDump::AddDumper<CameraManager>([](CameraManager& cameras) {
        engine::VirtualCamera* active = cameras.activeCamera();
        return nlohmann::json{{"activeCamera", active ? active->gameObject().name() : ""}};
    });
    ContentChecks::Add("level, buff and location catalogues",
                       [](const ContentCheckContext&) { return CatalogueCheck::Run(); });
    ContentChecks::Add("level templates",
                       [](const ContentCheckContext&) { return LevelCheck::Run(); });
}

// One line per engine system the game's world runs.
void SetUpWorld(engine::World& world) {
    // Input first: the window's events and scripted input become this frame's input state.
    auto& input = world.AddSystem<engine::InputSystem>();
    if (window) {
        engine::World* target = &world;
        input.SetEventPump([target] { window->PumpEvents(target); });
    }
    if (engine::Assets::Exists(engine::Input::BUTTONS_ASSET + std::string(".json"))) {
        try {
            engine::Input::LoadButtons();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("input buttons: ") + e.what());
        }
    }
    engine::InstallPhysics(world);         // the physics step after the FixedUpdate hooks
    engine::AnimationSystem::Of(world);    // after the LateUpdate hooks: animation, then IK
    engine::ParticleSimulation::Of(world); // effects move after the animated objects they sit on
    engine::TweenRunner::Of(world);        // tweens, then the cameras that look at what they moved
    engine::VirtualCameraSystem::Of(world);
    engine::UiSystem::Of(world); // pointer events after input, layout after tweens
    // Sound: the device OpenSound opened beside the window, else the silent driver.
    if (!engine::Audio::isOpen()) {
        engine::Audio::Open(!window);
    }
    engine::AudioSystem::Of(world);
    // Drawing, after everything that moves things has run.
    if (window) {
        auto& renderer = world.AddSystem<engine::GlRenderer>(*window);
        if (screenshotAt >= 0.0) {
            renderer.RequestScreenshotAt(screenshotPath, screenshotAt);
        }
    }
}

} // namespace game
