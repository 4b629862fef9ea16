#include "tests/game/units/UnitWorld.h"

#include "game/units/BaseProjectile.h"
#include "game/units/BaseWeapon.h"

#include <algorithm>
#include <vector>

namespace game::testing {
namespace {

using InFlightTest = UnitWorld;

// Units go at any moment (a level taken down, a script's destroy) while shots are on their way
// to them or from them: nobody may call into what is gone. Under the sanitizers a use of a freed
// object fails the run.
TEST_F(InFlightTest, TargetsAndShootersGoWhileTheirShotsFly) {
    Road();
    Unit* agent = Agent();
    agent->LoadStates({StateType::Shoot});
    SetFields(*agent->movement(), {{"speed", 0.0f}});
    Unit* target = Rifleman({0.0f, 0.0f, 20.0f});
    Unit* shooter = Rifleman({2.0f, 0.0f, 24.0f});
    Steps(1);
    agent->ChangeState(agent->states()[0]);
    shooter->ChangeState(shooter->states()[0]);

    std::vector<engine::Ref<BaseProjectile>> agentShots;
    std::vector<engine::Ref<BaseProjectile>> shooterShots;
    auto flying = [](const std::vector<engine::Ref<BaseProjectile>>& shots) {
        return std::count_if(shots.begin(), shots.end(), [](const auto& shot) {
            return shot && shot->gameObject().activeSelf();
        });
    };
    for (int i = 0; i < 50 && (flying(agentShots) == 0 || flying(shooterShots) == 0); ++i) {
        Steps(1);
        agentShots.emplace_back(agent->weapon()->LastProjectile());
        shooterShots.emplace_back(shooter->weapon()->LastProjectile());
    }
    ASSERT_GT(flying(agentShots), 0);
    ASSERT_GT(flying(shooterShots), 0);
    ASSERT_EQ(agent->weapon()->target(), target);

    // The agent's target goes at once: the weapon lets go of it and turns to the next enemy.
    engine::DestroyImmediate(target->gameObject());
    EXPECT_EQ(agent->weapon()->target(), nullptr);
    Steps(3);
    EXPECT_EQ(agent->weapon()->target(), shooter);

    // The shooter goes at the end of the frame; its shots fly on and still hurt the agent.
    const float hp = agent->health()->amount();
    engine::Destroy(shooter->gameObject());
    Steps(1);
    EXPECT_GT(flying(shooterShots), 0);
    RunFor(1.5);
    EXPECT_EQ(agent->weapon()->target(), nullptr);
    EXPECT_LT(agent->health()->amount(), hp);
    EXPECT_EQ(world.hookErrorCount(), 0u);
}

} // namespace
} // namespace game::testing
