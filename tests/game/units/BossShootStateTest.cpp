#include "UnitWorld.h"

#include "engine/physics/Rigidbody.h"
#include "game/units/BaseWeapon.h"
#include "game/units/BossShootState.h"

#include <cmath>
#include <vector>

namespace game::testing {
namespace {

// The drone boss 30 m ahead of the standing agent and 8 m over the road. The agent has hit
// points to spare for every grenade of the volleys. The boss flies at the speed of its movement
// ahead of a target that stands: at 0 it only drifts toward it, and stays in its band.
class BossShootStateTest : public UnitWorld {
protected:
    BossShootStateTest() {
        SetRecords({{"@unit_player", 1000.0f}, {"@unit_boss", 40.0f, {6.0f, 44.0f}}});
        Road();
        agent = Agent();
        SetFields(*agent->movement(), {{"speed", 0.0f}});
        boss = Boss({0.0f, 8.0f, 30.0f});
        SetFields(*boss->movement(), {{"speed", 0.0f}});
        Steps(2);
    }
    // The times (since the state began) at which a grenade left, over `seconds`.
    std::vector<double> ShotTimes(double seconds) {
        std::vector<double> times;
        const BaseProjectile* last = boss->weapon()->LastProjectile();
        for (int frame = 1; frame <= int(seconds * 60.0 + 0.5); ++frame) {
            Steps(1);
            if (const BaseProjectile* now = boss->weapon()->LastProjectile(); now && now != last) {
                times.push_back(frame / 60.0);
                last = now;
            }
        }
        return times;
    }

    Unit* agent = nullptr;
    Unit* boss = nullptr;
};

// It fires as often as its launcher allows for 3 s, reloads for 2 s, and fires again.
TEST_F(BossShootStateTest, FiresInVolleysOfThreeSecondsWithTwoToReload) {
    boss->ChangeState(boss->states()[0]);
    const std::vector<double> times = ShotTimes(5.6);
    std::vector<double> volley;
    std::vector<double> next;
    for (double t : times) {
        EXPECT_FALSE(t > 3.05 && t < 5.0) << "a shot while reloading at " << t;
        (t < 3.05 ? volley : next).push_back(t);
    }
    const double pause = boss->weapon()->delayTime(); // between two grenades
    EXPECT_EQ(volley.size(), std::size_t(std::ceil(3.0 / pause - 1e-6)));
    ASSERT_FALSE(next.empty());
    EXPECT_NEAR(next.front(), 5.02, 0.04);
    EXPECT_TRUE(boss->IsAlive());
    EXPECT_LT(agent->health()->amount(), 1000.0f); // the grenades came down on it
}

// Without a target the boss hangs where it is and holds its fire.
TEST_F(BossShootStateTest, WithoutATargetItHangsWhereItIs) {
    auto* body = boss->GetComponent<engine::Rigidbody>();
    agent->health()->Kill();
    boss->ChangeState(boss->states()[0]);
    RunFor(0.5);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(boss->weapon()->LastProjectile(), nullptr);
}

} // namespace
} // namespace game::testing
