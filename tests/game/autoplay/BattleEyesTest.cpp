#include "tests/game/units/UnitWorld.h"

#include "game/autoplay/BattleEyes.h"
#include "game/units/BaseWeapon.h"
#include "game/units/Health.h"

namespace game::testing {
namespace {

using BattleEyesTest = UnitWorld;

// The eyes see the agent, the enemies still standing and only the enemies' shots, and tell a
// shot's motion from where it was at the last look.
TEST_F(BattleEyesTest, SeeTheStandingEnemiesAndTheirShotsWithTheirMotion) {
    Road();
    Unit* agent = Agent();
    Unit* rifleman = Rifleman({0.0f, 0.0f, 20.0f});
    Unit* fallen = Rifleman({2.0f, 0.0f, 20.0f});
    Steps(2);
    fallen->health()->Kill();
    BattleEyes eyes;
    ASSERT_TRUE(eyes.Look(world, 1.0f / 60.0f).has_value());

    // One shot each way.
    rifleman->weapon()->SetTarget(agent);
    rifleman->weapon()->ResetDelay();
    rifleman->weapon()->Shoot();
    agent->weapon()->SetTarget(rifleman);
    agent->weapon()->ResetDelay();
    agent->weapon()->Shoot();
    std::optional<BattleView> view = eyes.Look(world, 1.0f / 60.0f);
    ASSERT_TRUE(view.has_value());
    EXPECT_NEAR(view->agent.z, agent->GetCenter().z, 1e-4f);
    ASSERT_EQ(view->enemies.size(), 1u);
    EXPECT_NEAR(view->enemies[0].x, rifleman->GetCenter().x, 1e-4f);
    ASSERT_EQ(view->shots.size(), 1u) << "the agent's own shot is not a threat";
    EXPECT_EQ(view->shots[0].velocity, glm::vec3(0.0f)) << "no motion seen yet";

    Steps(1);
    view = eyes.Look(world, 1.0f / 60.0f);
    ASSERT_EQ(view->shots.size(), 1u);
    EXPECT_LT(view->shots[0].velocity.z, -20.0f) << "it flies at the agent";
    EXPECT_GT(view->shots[0].position.z, view->agent.z);

    agent->health()->Kill();
    EXPECT_FALSE(eyes.Look(world, 1.0f / 60.0f).has_value()) << "no live agent, no fight";
}

} // namespace
} // namespace game::testing
