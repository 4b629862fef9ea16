/*
 * Checks where a gun aims at a moving target. Each case gives the target's heading and speed and
 * the bullet's speed, and names one of three expected outcomes; the single test body builds the
 * scene, asks the weapon for its aim point and checks it against that outcome. The cases cover the
 * ways the meeting-time equation can turn out: a usable root, roots in the past, no root, and
 * input that gives no number.
 */
#include "tests/game/units/UnitWorld.h"

#include "game/units/ITarget.h"
#include "game/weapons/Weapon.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace game::testing {
namespace {

// A target that reports whatever motion the test gives it.
class MovingTarget : public engine::Component, public ITarget {
public:
    glm::vec3 centre{0.0f};
    glm::vec3 heading{0.0f, 0.0f, 1.0f};
    float speed = 0.0f;

    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override { return centre; }
    glm::vec3 GetForward() const override { return heading; }
    glm::vec3 GetCenter() const override { return centre; }
    engine::Collider* GetCollider() const override { return nullptr; }
    float GetCurrentSpeed() const override { return speed; }
    bool CanBeTarget() const override { return true; }

private:
    engine::Event<> _onDie;
};

// Centre is the target's present centre, StraightAhead a point 1 m in front of the muzzle, and
// Meets the point that bullet and target reach together.
enum class Aim { Centre, StraightAhead, Meets };

// A target 20 m ahead of the gun's muzzle (facing +Z), bullets of 30 m/s unless said otherwise.
struct AimCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    glm::vec3 heading;
    float speed;
    float bulletSpeed;
    Aim aim;
};

class AimTest : public UnitWorld, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, MeetsTheTargetWhereItWillBe) {
    const AimCase& c = GetParam();
    engine::GameObject* gun = engine::Assets::Instantiate(
        "Weapons/Gun", nullptr, {0.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* weapon = gun->GetComponent<Weapon>();
    const glm::vec3 muzzle = weapon->BulletSpawnPosition();
    auto* target = world.CreateObject("Target")->AddComponent<MovingTarget>();
    target->centre = muzzle + glm::vec3(0.0f, 0.0f, 20.0f);
    target->heading = c.heading;
    target->speed = c.speed;

    // The second argument is a point that no case expects back.
    const glm::vec3 aim =
        weapon->GetTargetPositionForHit(*target, glm::vec3(-99.0f), c.bulletSpeed);
    switch (c.aim) {
    case Aim::Centre:
        EXPECT_NEAR(glm::length(aim - target->centre), 0.0f, 1e-4f);
        break;
    case Aim::StraightAhead:
        EXPECT_NEAR(glm::length(aim - (muzzle + glm::vec3(0.0f, 0.0f, 1.0f))), 0.0f, 1e-4f);
        break;
    // Approaching closes at 30 + 10 m/s, so they meet after 20 / 40 = 0.5 s, 15 m from the muzzle.
    // Both speeds are divisors here, so a Meets case needs them above 0.
    case Aim::Meets: {
        // Bullet and target reach the aim point at the same moment.
        const float bulletTime = glm::length(aim - muzzle) / c.bulletSpeed;
        const float targetTime = glm::length(aim - target->centre) / c.speed;
        EXPECT_NEAR(bulletTime, targetTime, 1e-3f);
        EXPECT_GT(bulletTime, 0.0f);
        // Ahead of the target on its way: short of it when it comes, beyond it when it goes.
        EXPECT_GT(glm::dot(aim - target->centre, c.heading), 0.0f);
        // This call is given no bullet speed, so for a target that crosses, the directions agree
        // only if the case uses the gun's own speed.
        const glm::vec3 direction = weapon->GetDirectionForShootingInTarget(*target);
        EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(direction, glm::normalize(aim - muzzle)), 1.0f, 1e-5f);
        break;
    }
    }
}

// EXPECT_NEAR fails on a NaN, so this case also demands a finite aim point.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const glm::vec3 AWAY{0.0f, 0.0f, 1.0f};
const glm::vec3 TOWARD{0.0f, 0.0f, -1.0f};
const glm::vec3 ACROSS{1.0f, 0.0f, 0.0f};
// Mostly sideways: at 40 m/s against 30, 700t² + 314t + 400 = 0 has no real root. Straight away at
// the same speeds, the roots are about -0.29 s and -2 s.
const glm::vec3 AWAY_ACROSS = glm::normalize(glm::vec3(5.0f, 0.0f, 1.0f));

INSTANTIATE_TEST_SUITE_P(
    Weapon, AimTest,
    ::testing::Values(AimCase{"Standing", AWAY, 0.0f, 30.0f, Aim::Centre},
                      AimCase{"Approaching", TOWARD, 10.0f, 30.0f, Aim::Meets},
                      AimCase{"Receding", AWAY, 10.0f, 30.0f, Aim::Meets},
                      AimCase{"Crossing", ACROSS, 10.0f, 30.0f, Aim::Meets},
                      AimCase{"ApproachingAsFast", TOWARD, 30.0f, 30.0f, Aim::Meets},
                      AimCase{"RecedingAsFast", AWAY, 30.0f, 30.0f, Aim::StraightAhead},
                      // Straight away, faster: they could only have met in the past.
                      AimCase{"RecedingFaster", AWAY, 40.0f, 30.0f, Aim::Centre},
                      // Away and across, faster: they never meet.
                      AimCase{"FleeingFasterAcross", AWAY_ACROSS, 40.0f, 30.0f, Aim::StraightAhead},
                      AimCase{"ApproachingFaster", TOWARD, 40.0f, 30.0f, Aim::Meets},
                      AimCase{"NoBulletSpeed", TOWARD, 10.0f, 0.0f, Aim::StraightAhead},
                      AimCase{"SpeedOfNoNumber", TOWARD, NaN, 30.0f, Aim::StraightAhead}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::testing
