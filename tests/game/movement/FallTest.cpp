#include "tests/game/movement/MovementWorld.h"

#include "game/movement/FallTrigger.h"

namespace game {
namespace {

using testing::MovementWorld;
using testing::RunEveryTick;
using json = nlohmann::json;

using FallTest = MovementWorld;

// Running into the volume starts the fall: from then on the run never drives the body again,
// whatever asks it to, and gravity has it; a second fall volume does not start another fall.
TEST_F(FallTest, AFallLeavesTheBodyToGravityForGood) {
    engine::DestroyImmediate(*world.Find("Floor"));
    Build(json::parse(R"({"name": "Near", "position": [0, -0.5, -20],
        "components": [{"$type": "BoxCollider", "size": [20, 1, 60]}]})"));
    Build(json::parse(R"({"name": "Pit", "position": [0, -1, 13],
        "components": [{"$type": "BoxCollider", "isTrigger": true, "size": [20, 2, 6]},
                       {"$type": "FallTrigger"}]})"));
    auto* below = Build(json::parse(R"({"name": "Below", "position": [0, -4, 13],
        "components": [{"$type": "BoxCollider", "isTrigger": true, "size": [20, 2, 30]},
                       {"$type": "FallTrigger"}]})"))
                      ->GetComponent<FallTrigger>();
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    auto* runner = movement->gameObject().AddComponent<RunEveryTick>();
    StepUntil([&] { return movement->isFalling(); }, 2.0);
    ASSERT_TRUE(movement->isFalling());
    EXPECT_EQ(figure->falls, 1);
    for (int i = 0; i < 60; ++i) {
        world.Step();
        EXPECT_EQ(runner->velocity, runner->before);
    }
    EXPECT_LT(movement->transform().position().y, -4.0f); // a second of free fall
    EXPECT_GT(movement->transform().position().z, 10.0f); // it kept going as it dropped
    EXPECT_EQ(below->falls(), 0);
    EXPECT_EQ(figure->falls, 1);
}

// Somebody who cannot be carried (dead) does not start a fall: its body is its death's.
TEST_F(FallTest, NobodyDeadStartsAFall) {
    Build(json::parse(R"({"name": "Pit", "position": [0, 1, 0],
        "components": [{"$type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
                       {"$type": "FallTrigger"}]})"));
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f}, true);
    owner->alive = false;
    Steps(10);
    EXPECT_FALSE(movement->isFalling());
    EXPECT_EQ(figure->falls, 0);
}

} // namespace
} // namespace game
