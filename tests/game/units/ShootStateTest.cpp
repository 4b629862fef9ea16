/*
 * Drives units through their shooting state in a simulated world and looks at what the weapon aims
 * at, whether a projectile has left and where the model looks. The fixture puts a motionless agent
 * on a road; each test places enemies or dummies, enters the state through the unit and then lets
 * time run, since drawing the gun delays the first shot. The parameterised test covers the choice
 * between an enemy and a dummy, and the others cover switched-off automatic fire and an enemy
 * shooting back.
 */
#include "UnitWorld.h"

#include "game/movement/PlayerMovement.h"
#include "game/units/BaseProjectile.h"
#include "game/units/BaseWeapon.h"
#include "game/units/LevelDummy.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/ShootState.h"

#include "engine/physics/Rigidbody.h"

#include <optional>

namespace game::testing {
namespace {

// The agent at the origin, standing still (run speed 0) in its shooting state; its ranged band
// holds z offsets strictly between 4 and 34.
class ShootStateTest : public UnitWorld {
protected:
    // The order given to LoadStates fixes the indices, so states()[0] is the shooting state that
    // Shoot() enters. With speed 0 the agent stays at z 0, and the z of anything placed is also
    // its offset from the agent. The helpers weapon() and look() dereference what the unit hands
    // out, so the tests use them after the frame stepped here.
    ShootStateTest() {
        Road();
        agent = Agent();
        agent->LoadStates({StateType::Shoot, StateType::Defence});
        SetFields(*agent->movement(), {{"speed", 0.0f}});
        Steps(1);
    }
    LevelDummy* Dummy(const glm::vec3& position) {
        engine::GameObject* dummy = world.CreateObject("Dummy");
        dummy->transform().SetPosition(position);
        // The box stands on the dummy's position: centre 1 and height 2 make it span y 0 to 2.
        auto* box = dummy->AddComponent<engine::BoxCollider>();
        box->SetCenter({0.0f, 1.0f, 0.0f});
        box->SetSize({0.6f, 2.0f, 0.6f});
        return dummy->AddComponent<LevelDummy>();
    }
    void Shoot() { agent->ChangeState(agent->states()[0]); }
    BaseWeapon& weapon() { return *agent->weapon(); }
    LookAtObjectController& look() { return *agent->modelController()->lookController(); }

    Unit* agent = nullptr;
};

// Which target the agent picks among an enemy and a level dummy (z offsets; none: absent).
struct ChoiceCase {
    const char* name;
    std::optional<float> enemyZ;
    std::optional<float> dummyZ;
    // Kept means that the weapon still holds its earlier target, Dropped that it ends up with
    // none. Neither fires a shot.
    enum { Enemy, Dummy, Kept, Dropped } pick;
};

class TargetChoiceTest : public ShootStateTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TargetChoiceTest, PicksTheNearerAheadThatIsInRange) {
    const ChoiceCase& c = GetParam();
    Unit* enemy = c.enemyZ ? Rifleman({1.0f, 0.0f, *c.enemyZ}) : nullptr;
    LevelDummy* dummy = c.dummyZ ? Dummy({-1.0f, 0.0f, *c.dummyZ}) : nullptr;
    // Something the weapon aimed at before, out of every band.
    LevelDummy* earlier = Dummy({0.0f, 0.0f, 60.0f});
    // Giving the weapon a target beforehand is what tells Kept from Dropped: without it both would
    // end with a null target. At z 60 this dummy lies beyond the far end of 34, so it cannot be
    // picked itself.
    weapon().SetTarget(earlier);
    Shoot();
    RunFor(0.1);
    EXPECT_TRUE(agent->modelController()->IsSwitching()); // the gun is being drawn: no shot
    EXPECT_EQ(weapon().LastProjectile(), nullptr);
    // By now 0.3 s have passed since the state was entered, enough for the draw to end and a first
    // shot to leave.
    RunFor(0.2);

    const ITarget* expected = nullptr;
    switch (c.pick) {
    case ChoiceCase::Enemy:
        expected = enemy;
        break;
    case ChoiceCase::Dummy:
        expected = dummy;
        break;
    case ChoiceCase::Kept:
        expected = earlier;
        break;
    case ChoiceCase::Dropped:
        break;
    }
    EXPECT_EQ(weapon().target(), expected);
    const bool fired = c.pick == ChoiceCase::Enemy || c.pick == ChoiceCase::Dummy;
    EXPECT_EQ(weapon().LastProjectile() != nullptr, fired);
    if (fired) {
        auto* looked =
            dynamic_cast<const LookAtObjectController::LookAtTransform*>(look().currentTarget());
        ASSERT_NE(looked, nullptr);
        // The model must look at the collider's transform of the very target the weapon has, so
        // aim and gaze are checked against the same object.
        EXPECT_EQ(looked->target(), &expected->GetCollider()->transform());
    } else if (c.pick == ChoiceCase::Dropped) {
        EXPECT_TRUE(look().IsDefault());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShootState, TargetChoiceTest,
    ::testing::Values(ChoiceCase{"EnemyInRange", 10.0f, std::nullopt, ChoiceCase::Enemy},
                      ChoiceCase{"EnemyTooClose", 3.0f, std::nullopt, ChoiceCase::Dropped},
                      ChoiceCase{"DummyInRange", std::nullopt, 10.0f, ChoiceCase::Dummy},
                      ChoiceCase{"EnemyNearer", 8.0f, 12.0f, ChoiceCase::Enemy},
                      ChoiceCase{"DummyNearer", 12.0f, 8.0f, ChoiceCase::Dummy},
                      ChoiceCase{"NearerEnemyTooClose", 3.0f, 12.0f, ChoiceCase::Dummy},
                      ChoiceCase{"BothTooClose", 3.0f, 2.0f, ChoiceCase::Kept},
                      ChoiceCase{"Nothing", std::nullopt, std::nullopt, ChoiceCase::Dropped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootStateTest, WithoutAutomaticFireTheAgentRunsButLeavesAimingAlone) {
    SetFields(*agent->movement(), {{"speed", 20.0f}});
    // This enemy stands inside the band, so the missing shot comes from the switched-off fire and
    // not from a lack of targets.
    Rifleman({0.0f, 0.0f, 30.0f});
    LevelDummy* earlier = Dummy({0.0f, 0.0f, 200.0f});
    weapon().SetTarget(earlier);
    Shoot();
    // The flag is set after entering, on the state the unit is running, because entering makes a
    // copy of the loaded asset.
    dynamic_cast<ShootState&>(agent->currentState()).SetAutoFire(false);
    RunFor(0.5);
    EXPECT_EQ(weapon().target(), earlier);
    EXPECT_EQ(weapon().LastProjectile(), nullptr);
    EXPECT_GT(agent->GetComponent<engine::Rigidbody>()->velocity().z,
              19.0f); // less the road's friction
    // At a little under 20 units per second, half a second covers nearly 10 units, which leaves
    // some room above 8 for friction.
    EXPECT_GT(agent->GetPosition().z, 8.0f);
}

TEST_F(ShootStateTest, AStandingEnemyShootsTheAgentAndNeverLetsGoItself) {
    Unit* enemy = Rifleman({0.0f, 0.0f, 10.0f});
    Steps(1);
    enemy->ChangeState(enemy->states()[0]);
    RunFor(0.4);
    // These are assertions because the next line dereferences the projectile; a null one must end
    // the test here.
    ASSERT_EQ(enemy->weapon()->target(), agent);
    ASSERT_NE(enemy->weapon()->LastProjectile(), nullptr);
    EXPECT_EQ(enemy->weapon()->LastProjectile()->shootInfo().Shooter.get(), enemy);
    EXPECT_TRUE(enemy->modelController()->lookController()->IsDefault());

    agent->transform().SetPosition({0.0f, 0.0f, -40.0f}); // far out of its bands
    RunFor(0.5);
    // The agent is now 50 units away, so the search no longer returns it, yet the weapon keeps the
    // target it was given.
    EXPECT_EQ(enemy->GetNearbyVisibleTarget<Unit>(), nullptr);
    EXPECT_EQ(enemy->weapon()->target(), agent);
}

} // namespace
} // namespace game::testing
