#include "game/autoplay/BattleSense.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// What the bot picks from a view of the fight. The agent stands at the origin running +Z at
// 20 m/s; enemy shots fly -Z at 30 m/s unless a case says otherwise, so they close at 50 m/s and
// a shot 7 m ahead reaches the shield (1.1 m ahead) in about 0.12 s.
TEST(BattleSenseTest, DefendsAgainstAShotAboutToArriveAndShootsOtherwise) {
    struct Case {
        std::string what;
        std::vector<glm::vec3> enemies;
        std::vector<BattleView::Shot> shots;
        StateType expected;
    };
    const glm::vec3 enemyShot(0.0f, 0.0f, -30.0f);
    const std::vector<Case> cases = {
        {"an enemy in range, no shot", {{1.5f, 1.0f, 20.0f}}, {}, StateType::Shoot},
        {"nothing on the road", {}, {}, StateType::Shoot},
        {"an enemy past the agent", {{1.5f, 1.0f, -5.0f}}, {}, StateType::Shoot},
        {"a shot about to arrive",
         {{1.5f, 1.0f, 20.0f}},
         {{{0.3f, 1.2f, 7.0f}, enemyShot}},
         StateType::Defence},
        {"a shot still far off",
         {{1.5f, 1.0f, 30.0f}},
         {{{0.3f, 1.2f, 20.0f}, enemyShot}},
         StateType::Shoot},
        {"a shot that will pass wide",
         {{4.0f, 1.0f, 20.0f}},
         {{{3.5f, 1.2f, 6.0f}, enemyShot}},
         StateType::Shoot},
        {"a shot going away",
         {{1.5f, 1.0f, 20.0f}},
         {{{0.0f, 1.2f, 5.0f}, {0, 0, 40}}},
         StateType::Shoot},
        {"a shot already behind", {}, {{{0.0f, 1.2f, -2.0f}, enemyShot}}, StateType::Shoot},
        {"a shot first seen, its motion unknown", {}, {{{0.0f, 1.2f, 6.0f}, {}}}, StateType::Shoot},
        {"one of two shots arriving",
         {{1.5f, 1.0f, 25.0f}},
         {{{0.0f, 1.2f, 24.0f}, enemyShot}, {{0.2f, 1.0f, 5.0f}, enemyShot}},
         StateType::Defence},
    };
    const BattleSense sense;
    for (const Case& c : cases) {
        BattleView view;
        view.agent = {0.0f, 1.0f, 0.0f};
        view.agentVelocity = {0.0f, 0.0f, 20.0f};
        view.enemies = c.enemies;
        view.shots = c.shots;
        EXPECT_EQ(sense.Choose(view), c.expected) << c.what;
    }
}

// The reach is a time: the same distance is inside it against a faster shot and outside it
// against a slower one, and the answer says how soon the shot arrives.
TEST(BattleSenseTest, TheReachIsTheTimeBeforeTheShotArrives) {
    BattleSense sense;
    sense.defendReach = 0.2f;
    BattleView view;
    view.agent = {0.0f, 1.0f, 0.0f};
    view.shots = {{{0.0f, 1.0f, 11.1f}, {0.0f, 0.0f, -60.0f}}};
    ASSERT_TRUE(sense.IncomingShot(view).has_value());
    EXPECT_NEAR(*sense.IncomingShot(view), 10.0f / 60.0f, 1e-4f);
    view.shots[0].velocity.z = -40.0f;
    EXPECT_FALSE(sense.IncomingShot(view).has_value());
    EXPECT_TRUE(sense.EnemyInRange({{0, 0, 0}, {}, {{0, 0, 33.0f}}, {}}));
    EXPECT_FALSE(sense.EnemyInRange({{0, 0, 0}, {}, {{0, 0, 35.0f}}, {}}));
}

} // namespace
} // namespace game
