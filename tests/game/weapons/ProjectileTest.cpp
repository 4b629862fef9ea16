/*
 * Fires single shots from units' own guns and checks what each one hits, hurts and leaves behind.
 * The fixture lays the road, and its helper turns the shooter's gun, shoots and subscribes to the
 * new projectile's end. A test then runs the physics long enough for the flight and reads hit
 * points, the tally of ended shots, the target registry and the effect objects left among the
 * world's roots. The tally runs on through a test, so later expectations include earlier shots.
 */
#include "tests/game/units/UnitWorld.h"

#include "game/units/BaseProjectile.h"
#include "game/units/LevelDummy.h"
#include "game/weapons/OrdinaryProjectile.h"
#include "game/weapons/Weapon.h"

namespace game::testing {
namespace {

// Shots fired by hand from a unit's own gun, straight along +Z or -Z at 30 m/s.
class ProjectileTest : public UnitWorld {
protected:
    ProjectileTest() { Road(); }

    // A shot from the shooter's muzzle along direction, made as its gun makes them.
    OrdinaryProjectile* Fire(Unit& shooter, const glm::vec3& direction) {
        // A null gun is only reported here, not stopped at: GoogleTest's ASSERT macros need a
        // function returning void.
        auto* gun = dynamic_cast<Weapon*>(shooter.weapon());
        EXPECT_NE(gun, nullptr);
        gun->RemoveTarget();
        gun->transform().SetRotation(engine::Mathf::LookRotation(direction));
        // Lets a test fire twice with no step in between, as the boss and dummy test does.
        gun->ResetDelay();
        gun->Shoot();
        auto* shot = dynamic_cast<OrdinaryProjectile*>(gun->LastProjectile());
        EXPECT_NE(shot, nullptr);
        shot->OnDestroyed().Add(this, [this] { ++ended; });
        return shot;
    }
    // Looks at root objects only; an effect parented to something else would not be counted.
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& root : world.roots()) {
            count += root->name() == name ? 1 : 0;
        }
        return count;
    }

    int ended = 0; // shots that ended by a hit
};

TEST_F(ProjectileTest, AShotPassesItsOwnSideAndHurtsTheOtherInWholeHitPoints) {
    Unit* agent = Agent();
    Unit* friendAhead = Agent({0.0f, 0.0f, 6.0f});
    Unit* enemy = Rifleman({0.0f, 0.0f, 15.0f});
    Steps(1);
    // The fraction is dropped: 2.9 takes 2 of the rifleman's 3 hit points and leaves 1, where
    // rounding up would kill it.
    dynamic_cast<Weapon*>(agent->weapon())->bulletConfig()->Damage = 2.9f;
    engine::Ref<OrdinaryProjectile> shot = Fire(*agent, {0.0f, 0.0f, 1.0f});
    RunFor(0.7);
    EXPECT_FLOAT_EQ(friendAhead->health()->amount(), 10.0f);
    EXPECT_FLOAT_EQ(enemy->health()->amount(), 1.0f);
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(shot); // ended: switched off, gone with its view's timer
    EXPECT_FALSE(shot->gameObject().activeSelf());
    EXPECT_FALSE(registry().Contains(*shot));
    EXPECT_EQ(Count("Sparks"), 1);
}

TEST_F(ProjectileTest, AnEnemyShotPassesOtherEnemiesAndHitsTheAgent) {
    Unit* agent = Agent();
    Unit* front = Rifleman({0.0f, 0.0f, 8.0f});
    Unit* back = Rifleman({0.0f, 0.0f, 16.0f});
    Steps(1);
    // The 16 m to the agent take a little over half a second at 30 m/s, so 0.8 s covers the
    // flight.
    Fire(*back, {0.0f, 0.0f, -1.0f});
    RunFor(0.8);
    EXPECT_FLOAT_EQ(front->health()->amount(), 3.0f);
    EXPECT_FLOAT_EQ(agent->health()->amount(), 9.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(ProjectileTest, TheRoadEndsAShotAndALongFlightEndsWithoutAWord) {
    Unit* agent = Agent();
    Steps(1);
    Fire(*agent, glm::normalize(glm::vec3(0.0f, -1.0f, 2.0f)));
    RunFor(0.3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Count("Dust"), 1);

    // Held by a Ref because the shot is destroyed during the test, and the Ref then tests false.
    engine::Ref<OrdinaryProjectile> lost = Fire(*agent, {0.0f, 0.0f, 1.0f});
    lost->SetLifetime(0.5f);
    RunFor(0.3);
    EXPECT_TRUE(registry().Contains(*lost));
    // 0.8 s in all, past the 0.5 s lifetime; running out of time leaves the tally at the road
    // shot's 1.
    RunFor(0.5);
    EXPECT_FALSE(lost);
    EXPECT_EQ(ended, 1);
}

TEST_F(ProjectileTest, ABossShowsAMissButTakesTheDamageAndADummyFalls) {
    Unit* agent = Agent();
    engine::GameObject* holder = world.CreateObject("Holder");
    // The holder stays inactive until the tag is set, so the boss is already tagged when it first
    // becomes active.
    holder->SetActive(false);
    engine::GameObject* boss = engine::Assets::Instantiate(
        "Enemies/Rifleman", holder, {-3.0f, 0.0f, 12.0f}, engine::Mathf::Euler(0.0f, 180.0f, 0.0f));
    boss->SetTag(Unit::BOSS_TAG);
    holder->SetActive(true);
    engine::GameObject* dummy = world.CreateObject("Dummy");
    dummy->transform().SetPosition({3.0f, 1.0f, 12.0f});
    dummy->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 2.0f, 0.8f});
    auto* standing = dummy->AddComponent<LevelDummy>();
    Steps(1);

    Fire(*agent, glm::normalize(boss->GetComponent<Unit>()->GetCenter() -
                                agent->weapon()->BulletSpawnPosition()));
    Fire(*agent, glm::normalize(standing->GetCenter() - agent->weapon()->BulletSpawnPosition()));
    RunFor(0.6);
    EXPECT_EQ(ended, 2);
    EXPECT_FLOAT_EQ(boss->GetComponent<Unit>()->health()->amount(), 2.0f);
    // One hit each: the boss gives the dust, the dummy the sparks.
    EXPECT_EQ(Count("Dust"), 1);
    EXPECT_FALSE(standing->isAlive());
    EXPECT_FALSE(registry().Contains(*standing));
    EXPECT_EQ(Count("Sparks"), 1);
}

} // namespace
} // namespace game::testing
