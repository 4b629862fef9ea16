#include "UnitWorld.h"

#include "game/units/BaseProjectile.h"
#include "game/units/BaseWeapon.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/ShotgunState.h"

namespace game::testing {
namespace {

// A shotgunner 3 m in front of the standing agent (its blast reaches 6 m along the track).
class ShotgunStateTest : public UnitWorld {
protected:
    ShotgunStateTest() {
        Road();
        agent = Agent();
        SetFields(*agent->movement(), {{"speed", 0.0f}});
        shotgunner = Shotgunner({0.0f, 0.0f, 3.0f});
        Steps(2); // the units make their weapons, which start a frame later
    }
    void Blast() { shotgunner->ChangeState(shotgunner->states()[0]); }
    void ShootIdle() { shotgunner->ChangeState(shotgunner->states()[1]); }

    Unit* agent = nullptr;
    Unit* shotgunner = nullptr;
};

// One blast per entry, of half the agent's maximum: the weapon's pause does not hold it back.
// Here the weapon is fired by hand while the launcher is being drawn, so that its pause still
// runs when the blast comes: the blast still hits, without a shot of its own.
TEST_F(ShotgunStateTest, OneBlastPerEntryHitsEvenWhileTheWeaponPauses) {
    Blast();
    EXPECT_TRUE(shotgunner->modelController()->IsSwitching());
    BaseWeapon& weapon = *shotgunner->weapon();
    weapon.SetTarget(agent);
    ASSERT_EQ(weapon.ShootSecondary(), ShootResult::Success);
    const BaseProjectile* byHand = weapon.LastProjectile();
    RunFor(0.5);
    EXPECT_TRUE(dynamic_cast<ShotgunState&>(shotgunner->currentState()).shooted());
    EXPECT_FALSE(weapon.delay().DelayIsOver());
    EXPECT_EQ(weapon.LastProjectile(), byHand);
    EXPECT_FLOAT_EQ(agent->health()->amount(), 5.0f);
    EXPECT_TRUE(shotgunner->modelController()->lookController()->IsDefault());

    RunFor(2.0); // the agent stays in range: no second blast in this entry
    EXPECT_FLOAT_EQ(agent->health()->amount(), 5.0f);

    ShootIdle();
    Blast();
    RunFor(0.5);
    EXPECT_FALSE(agent->IsAlive());
}

// With the weapon ready the blast also shows: the launcher's secondary shot leaves toward the
// agent and hurts nobody by itself.
TEST_F(ShotgunStateTest, TheBlastIsSeenAsAHarmlessShot) {
    Blast();
    RunFor(0.3);
    const BaseProjectile* shot = shotgunner->weapon()->LastProjectile();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->gameObject().name(), "ShotgunBlast");
    EXPECT_LT(shot->GetForward().z, -0.9f);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(agent->health()->amount(), 5.0f); // the blast's hit alone
}

// Out of its range along the track it holds its fire; a straight gun, which has no blast to
// show, is reported and the blast still hits.
TEST_F(ShotgunStateTest, OutOfRangeItWaitsAndAStraightGunStillBlasts) {
    agent->transform().SetPosition({0.0f, 0.0f, -5.0f});
    Blast();
    RunFor(0.5);
    EXPECT_FALSE(dynamic_cast<ShotgunState&>(shotgunner->currentState()).shooted());
    EXPECT_FLOAT_EQ(agent->health()->amount(), 10.0f);

    Unit* rifleman = Rifleman({2.0f, 0.0f, 0.0f});
    Steps(1);
    rifleman->ChangeState(shotgunner->states()[0]);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(agent->health()->amount(), 5.0f);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("its blast is not seen"), std::string::npos) << errors.back();
}

} // namespace
} // namespace game::testing
