/*
 * Checks the pause between shots, what projectiles of one gun share, and how a weapon holds on to
 * its target. The pause is first tested alone on a Delay, then through a weapon whose shots are
 * only counted, so a refused shot shows as a counter that stays put. A gun loaded from content
 * covers aiming and bullet settings, and dummies that die on a hit show when a target is dropped.
 */
#include "tests/game/units/UnitWorld.h"

#include "game/units/BaseProjectile.h"
#include "game/units/BaseWeapon.h"
#include "game/units/Delay.h"
#include "game/units/LevelDummy.h"
#include "game/weapons/ForwardProjectileMovement.h"
#include "game/weapons/OrdinaryProjectile.h"
#include "game/weapons/Weapon.h"

#include <stdexcept>

#include <glm/geometric.hpp>

namespace game::testing {
namespace {

// Counts the shots the pause lets through.
class CountingWeapon : public BaseWeapon {
public:
    int primary = 0;
    int secondary = 0;

    // Nothing is spawned here, so callers must not dereference the result.
    BaseProjectile* LastProjectile() const override { return nullptr; }
    void UseProjectile() override { ++primary; }
    void UseSecondaryProjectile() override { ++secondary; }
    // Ignores the target and aims along the weapon's own forward axis.
    glm::vec3 GetDirectionForShootingInTarget(const ITarget&) const override {
        return transform().forward();
    }
};

using WeaponTest = UnitWorld;

TEST(DelayTest, CountsDownFromTheFullPauseAndStopsAtZero) {
    Delay delay(5.0f, 0.5f);
    EXPECT_TRUE(delay.DelayIsOver()); // whatever remaining time it was given
    delay.SetDelay();
    delay.Update(0.2f);
    EXPECT_FLOAT_EQ(delay.remainingTime(), 0.3f);
    EXPECT_FALSE(delay.DelayIsOver());
    // A negative step adds time, but no more than the full pause: 0.3 + 4.0 is cut to 0.5.
    delay.Update(-4.0f);
    EXPECT_FLOAT_EQ(delay.remainingTime(), 0.5f);
    delay.Update(1.0f);
    EXPECT_TRUE(delay.DelayIsOver());
}

TEST_F(WeaponTest, ThePauseBetweenShotsHoldsBackWhatComesTooSoon) {
    auto* weapon = world.CreateObject("Gun")->AddComponent<CountingWeapon>();
    Steps(1);
    EXPECT_EQ(weapon->Shoot(), ShootResult::Success); // the first leaves at once
    RunFor(0.3);
    EXPECT_EQ(weapon->Shoot(), ShootResult::WaitDelay);
    EXPECT_EQ(weapon->primary, 1);
    // 0.3 + 0.2 s since the first shot. The refused call in between must not restart the pause, or
    // this shot would be refused too.
    RunFor(0.2);
    EXPECT_EQ(weapon->Shoot(), ShootResult::Success);
    // Both kinds of shot wait on one pause, so the primary shot just fired holds back the
    // secondary.
    EXPECT_EQ(weapon->ShootSecondary(), ShootResult::WaitDelay);
    weapon->ResetDelay();
    EXPECT_EQ(weapon->ShootSecondary(), ShootResult::Success);
    EXPECT_EQ(weapon->primary, 2);
    EXPECT_EQ(weapon->secondary, 1);
}

TEST_F(WeaponTest, AGunSharesItsShotWithEveryProjectileAndHasNoSecondShot) {
    engine::GameObject* gun = engine::Assets::Instantiate(
        "Weapons/Gun", nullptr, {0.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* weapon = gun->GetComponent<Weapon>();
    engine::GameObject* mark = world.CreateObject("Mark");
    mark->transform().SetPosition({5.0f, 1.0f, 20.0f});
    mark->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    weapon->SetTarget(mark->AddComponent<LevelDummy>());
    Steps(1);

    ASSERT_EQ(weapon->Shoot(), ShootResult::Success);
    auto* first = dynamic_cast<OrdinaryProjectile*>(weapon->LastProjectile());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->shootInfo().Shooter.get(), nullptr); // a gun nobody carries
    EXPECT_EQ(first->config(), weapon->bulletConfig());
    // Measured from the muzzle, not the gun's origin, since the shot flies from there. Both
    // vectors have unit length, so a dot product of 1 means the same direction.
    const glm::vec3 toMark =
        glm::normalize(mark->transform().position() - weapon->BulletSpawnPosition());
    EXPECT_NEAR(glm::dot(first->transform().forward(), toMark), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(first->GetComponent<ForwardProjectileMovement>()->Speed, 30.0f);

    // Damage is written to the config that the gun's projectiles share, so the next shot reads 7.
    // Speed belongs to this projectile's own movement, so the next one still starts at 30.
    first->SetDamage(7.0f);
    first->SetSpeed(5.0f);
    weapon->ResetDelay();
    weapon->Shoot();
    auto* second = dynamic_cast<OrdinaryProjectile*>(weapon->LastProjectile());
    ASSERT_NE(second, first);
    EXPECT_FLOAT_EQ(second->config()->Damage, 7.0f);
    EXPECT_FLOAT_EQ(second->GetComponent<ForwardProjectileMovement>()->Speed, 30.0f);

    // Called directly, so the pause cannot refuse the call before it throws.
    EXPECT_THROW(weapon->UseSecondaryProjectile(), std::logic_error);
}

TEST_F(WeaponTest, ANewTargetReplacesTheOldOnesSubscription) {
    auto* weapon = world.CreateObject("Gun")->AddComponent<CountingWeapon>();
    auto dummy = [this](float z) {
        engine::GameObject* made = world.CreateObject("Dummy");
        made->transform().SetPosition({0.0f, 0.0f, z});
        return made->AddComponent<LevelDummy>();
    };
    LevelDummy* first = dummy(10.0f);
    LevelDummy* second = dummy(12.0f);
    weapon->SetTarget(first);
    weapon->SetTarget(first); // again: still one subscription
    EXPECT_EQ(first->OnDie().Count(), 1u);
    weapon->SetTarget(second);
    EXPECT_EQ(first->OnDie().Count(), 0u);
    // The same hit kills a dummy, but the weapon no longer listens to this one, so its death must
    // leave the new target in place.
    first->TakeDamage(DamageInfo(nullptr, 1.0f, false));
    EXPECT_EQ(weapon->target(), second);
    second->TakeDamage(DamageInfo(nullptr, 1.0f, false)); // the target dies: dropped
    EXPECT_FALSE(weapon->haveTarget());

    LevelDummy* third = dummy(14.0f);
    weapon->SetTarget(third);
    // Deactivating the weapon's object must also end the subscription, with the target still
    // alive.
    weapon->gameObject().SetActive(false);
    EXPECT_EQ(third->OnDie().Count(), 0u);
}

} // namespace
} // namespace game::testing
