#include "engine/anim/AnimationTypes.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "game/catalogue/LevelSettings.h"
#include "game/finish/Coin.h"
#include "game/finish/Finish.h"
#include "game/finish/FinishComponents.h"
#include "game/finish/Key.h"
#include "game/finish/LootComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/Level.h"
#include "game/movement/MovementComponents.h"
#include "game/units/BehaviourController.h"
#include "game/units/Unit.h"
#include "game/units/UnitComponents.h"
#include "game/weapons/WeaponComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// How a level lies on the ground once built (docs/content-format.md, "Level templates").
constexpr float ROAD_TOP = 0.5f; // the running surface after the drop onto the ground
constexpr float ROAD_HALF_WIDTH = 2.5f;
constexpr float ROAD_BEHIND_SPAWN = 20.0f; // the camera looks down on the road behind the agent
constexpr float ROAD_PAST_FINISH = 40.0f;  // the finish jump and the finish's targets
constexpr float FIRST_ENEMY_AHEAD = 40.0f; // none in range while the player is in the menu

// The designed levels: the tutorial's, and the first of the game after it.
std::vector<int> DesignedLevels() {
    const auto levels = LevelSettings::Read();
    std::vector<int> ids = levels->GetTutorialLevelsID();
    ids.push_back(levels->DefaultSequence.front());
    return ids;
}

// Each designed level, built as a level load builds it (awake, dropped onto the ground, not yet
// run): a road without gaps or steps from behind the start to past the finish, the agent's start
// on it, the enemies on it ahead of the start with the controller that picks their behaviour,
// the coins and keys over it where the agent rides, and a length within what a level may run.
TEST(LevelContentTest, TheDesignedLevelsLieOnOneRoadFromTheStartToPastTheFinish) {
    engine::RegisterRenderComponents();
    engine::RegisterRenderPlatformComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimationTypes();
    engine::RegisterParticleTypes();
    engine::RegisterPathComponents();
    RegisterMovementComponents();
    RegisterUnitComponents();
    RegisterWeaponComponents();
    RegisterFinishComponents();
    RegisterLootComponents();
    RegisterFlowComponents();
    engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
    std::vector<std::string> errors;
    engine::Log::SetListener([&errors](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) {
            errors.push_back(line);
        }
    });

    const std::vector<int> tutorial = LevelSettings::Read()->GetTutorialLevelsID();
    for (int id : DesignedLevels()) {
        const std::string path = LevelSettings::LevelTemplatePath(id);
        SCOPED_TRACE(path);
        engine::World world;
        engine::InstallPhysics(world);
        errors.clear();
        engine::GameObject* built = engine::Assets::Instantiate(path);
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();
        Level* level = built->GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->spawn(), nullptr);
        ASSERT_NE(level->finish(), nullptr);
        const glm::vec3 start = level->StartPosition();
        const float finish = level->finish()->transform().position().z;
        EXPECT_GE(finish - start.z, 120.0f);
        EXPECT_LE(finish - start.z, 300.0f);
        EXPECT_NEAR(start.y, ROAD_TOP, 1e-3f);
        EXPECT_NEAR(engine::RenderBounds::Of(*built)->min().y, 0.0f, 1e-3f);

        // The road's pieces, end to end along the track, each flush with the running surface.
        std::vector<std::pair<float, float>> pieces;
        const int roadLayer = engine::Physics::NameToLayer("Road");
        for (engine::BoxCollider* box : built->GetComponentsInChildren<engine::BoxCollider>()) {
            if (box->gameObject().layer() != roadLayer) {
                continue;
            }
            const engine::Bounds b = box->bounds();
            EXPECT_NEAR(b.max().y, ROAD_TOP, 1e-3f) << box->gameObject().path();
            EXPECT_LE(b.min().x, -ROAD_HALF_WIDTH + 1e-3f) << box->gameObject().path();
            EXPECT_GE(b.max().x, ROAD_HALF_WIDTH - 1e-3f) << box->gameObject().path();
            pieces.emplace_back(b.min().z, b.max().z);
        }
        std::sort(pieces.begin(), pieces.end());
        ASSERT_FALSE(pieces.empty());
        float reached = pieces.front().first;
        EXPECT_LE(reached, start.z - ROAD_BEHIND_SPAWN + 1e-3f);
        for (const auto& [from, to] : pieces) {
            EXPECT_LE(from, reached + 1e-3f) << "a hole in the road from z " << reached;
            reached = std::max(reached, to);
        }
        EXPECT_GE(reached, finish + ROAD_PAST_FINISH - 1e-3f);

        int enemies = 0;
        for (Unit* unit : built->GetComponentsInChildren<Unit>()) {
            if (unit->commandType() != UnitCommand::Enemy) {
                continue;
            }
            ++enemies;
            const glm::vec3 at = unit->transform().position();
            const std::string name = unit->gameObject().path();
            EXPECT_NE(unit->GetComponent<BehaviourController>(), nullptr) << name;
            EXPECT_NEAR(at.y, ROAD_TOP, 1e-3f) << name;
            EXPECT_LT(std::abs(at.x), ROAD_HALF_WIDTH - 0.4f) << name; // its body on the road
            // The finish's own targets wait past the line, on the road the jump lands on.
            if (unit->transform().IsChildOf(level->finish()->transform())) {
                EXPECT_GT(at.z, finish) << name;
                EXPECT_LT(at.z, reached) << name;
                continue;
            }
            EXPECT_GE(at.z - start.z, FIRST_ENEMY_AHEAD) << name;
            EXPECT_LT(at.z, finish) << name;
        }
        // Coins to ride through (every tutorial level lays some), over the middle of the road
        // between the start and the finish, at the agent's height; keys likewise.
        engine::GameObject* holder = world.CreateObject("Holder");
        const int coins = level->TrySpawnCoins(*holder, [](int) {});
        if (std::find(tutorial.begin(), tutorial.end(), id) != tutorial.end()) {
            EXPECT_GT(coins, 0);
        }
        std::vector<engine::Transform*> pickups;
        for (Coin* coin : holder->GetComponentsInChildren<Coin>()) {
            pickups.push_back(&coin->transform());
        }
        EXPECT_EQ(int(pickups.size()), coins);
        for (Key* key : built->GetComponentsInChildren<Key>()) {
            pickups.push_back(&key->transform());
        }
        for (engine::Transform* pickup : pickups) {
            const glm::vec3 at = pickup->position();
            const std::string name = pickup->gameObject().path();
            EXPECT_LT(std::abs(at.x), 1.0f) << name;
            EXPECT_GT(at.y, ROAD_TOP + 0.5f) << name;
            EXPECT_LT(at.y, ROAD_TOP + 2.0f) << name;
            EXPECT_GT(at.z, start.z) << name;
            EXPECT_LT(at.z, finish) << name;
        }

        // The first level meets one rifleman, which its only button (shoot) survives; every
        // later level holds a few.
        EXPECT_GE(enemies, id == 1 ? 1 : 3);
    }
    engine::Log::SetListener({});
}

} // namespace
} // namespace game
