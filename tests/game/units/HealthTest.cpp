/*
 * Checks how a unit's health takes damage, dies and regenerates, and what becomes of its body
 * afterwards. A table drives single hits through the combinations of the two blocks, and the
 * remaining tests follow one unit or a pair over time. Health is initialised in the unit's first
 * frame, so a test spawns, steps once and then strikes; a hit or kill before that step has no
 * effect. Listeners count deaths and record damage events, which lets the tests tell a refused hit
 * from an accepted one and a kill from a lethal blow.
 */
#include "UnitWorld.h"

#include "game/units/DamageInfo.h"
#include "game/units/ModelController.h"

#include <cmath>
#include <limits>

namespace game::testing {
namespace {

using HealthTest = UnitWorld;

// One hit on a rifleman with 3 hit points under the given blocks.
struct HitCase {
    // Becomes the suffix of the generated test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    bool blockDefault;
    bool blockAll;
    float damage;
    bool breaking;
    // The expected return of ApplyDamage, and also whether the model counts a hit.
    bool accepted;
    float hpAfter;
    std::vector<float> raised; // OnDamage arguments
    int deaths;
};

class DamageTableTest : public UnitWorld, public ::testing::WithParamInterface<HitCase> {};

TEST_P(DamageTableTest, OneHit) {
    const HitCase& c = GetParam();
    Unit* unit = Rifleman({0.0f, 0.0f, 10.0f});
    int deaths = 0;
    unit->OnDie().Add(this, [&deaths] { ++deaths; });
    // Runs the unit's Start; without it the health would refuse every row's hit.
    Steps(1);
    Health& health = *unit->health();
    std::vector<float> raised;
    health.OnDamage.Add(this, [&raised](float fraction) { raised.push_back(fraction); });
    health.SetBlockDefaultDamage(c.blockDefault);
    health.SetBlockAllDamage(c.blockAll);

    EXPECT_EQ(health.ApplyDamage(DamageInfo(nullptr, c.damage, c.breaking)), c.accepted);
    EXPECT_FLOAT_EQ(health.amount(), c.hpAfter);
    // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
    ASSERT_EQ(raised.size(), c.raised.size());
    for (std::size_t i = 0; i < raised.size(); ++i) {
        EXPECT_FLOAT_EQ(raised[i], c.raised[i]);
    }
    EXPECT_EQ(deaths, c.deaths);
    EXPECT_EQ(unit->modelController()->hitCount(), c.accepted ? 1 : 0);
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

// OnDamage carries the fraction left: 1 off 3 raises 2/3. Defence halves a breaking 2 to 1, so 2
// remain and 2/3 is raised again. An ordinary blow it blocks still raises 0 with all 3 points
// intact, so 0 alone does not mean death. The full block comes first and raises nothing, even with
// defence up.
INSTANTIATE_TEST_SUITE_P(
    Health, DamageTableTest,
    ::testing::Values(
        HitCase{"Plain", false, false, 1.0f, false, true, 2.0f, {2.0f / 3.0f}, 0},
        HitCase{"Overkill", false, false, 5.0f, false, true, 0.0f, {0.0f}, 1},
        HitCase{"DefenceBlocksOrdinary", true, false, 2.0f, false, false, 3.0f, {0.0f}, 0},
        HitCase{"DefenceHalvesBreaking", true, false, 2.0f, true, true, 2.0f, {2.0f / 3.0f}, 0},
        HitCase{"ShieldRefusesAll", false, true, 2.0f, true, false, 3.0f, {}, 0},
        HitCase{"ShieldOverDefence", true, true, 2.0f, false, false, 3.0f, {}, 0},
        HitCase{"NoNumber", false, false, NaN, false, false, 3.0f, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthTest, DeathIsFinalAndHandledOnce) {
    Unit* unit = Rifleman({0.0f, 0.0f, 10.0f});
    int deaths = 0;
    unit->OnDie().Add(this, [&deaths] { ++deaths; });
    Steps(1);
    Health& health = *unit->health();
    int raised = 0;
    health.OnDamage.Add(this, [&raised](float) { ++raised; });

    ASSERT_TRUE(health.ApplyDamage(DamageInfo(nullptr, 5.0f, false)));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(health.OnDamage.HasListeners()); // subscribers go with the death
    EXPECT_FALSE(unit->IsAlive());
    EXPECT_FALSE(registry().Contains(*unit));

    // A second hit, a kill (a blast's self-destruct after its blast) and regeneration change
    // nothing.
    EXPECT_FALSE(health.ApplyDamage(DamageInfo(nullptr, 1.0f, true)));
    health.Kill();
    RunFor(1.0);
    // The damage counter could not show a repeat here, its listener being gone, so the death count
    // and the amount are checked.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(health.amount(), 0.0f);
    EXPECT_TRUE(unit->modelController()->isRagdoll());
}

TEST_F(HealthTest, KillGoesThroughEveryBlockButNotBeforeInit) {
    Unit* unit = Rifleman({0.0f, 0.0f, 10.0f});
    int deaths = 0;
    unit->OnDie().Add(this, [&deaths] { ++deaths; });
    Health& health = *unit->health();

    // Not initialised yet (Start has not run): no damage, no death handler.
    EXPECT_FLOAT_EQ(health.maxHP(), 3.0f);
    EXPECT_FALSE(health.ApplyDamage(DamageInfo(nullptr, 10.0f, true)));
    health.Kill();
    EXPECT_EQ(deaths, 0);

    Steps(1);
    int raised = 0;
    health.OnDamage.Add(this, [&raised](float) { ++raised; });
    health.SetBlockDefaultDamage(true);
    health.EnableInvulnerability();
    // A single death after this call also shows that the early kill did not use up the unit's one
    // death.
    health.Kill();
    EXPECT_EQ(deaths, 1);
    // Unlike a lethal hit, which raises 0, a kill raises no damage event.
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(health.amount(), 0.0f);
}

TEST_F(HealthTest, RegenerationStopsAtTheMaximumAndNeverRevives) {
    SetRecords({{"@unit_rifleman", 4.0f, {4.0f, 30.0f}, 2.0f}});
    Unit* healing = Rifleman({0.0f, 0.0f, 10.0f});
    Unit* dead = Rifleman({3.0f, 0.0f, 10.0f});
    Steps(1);
    healing->health()->ApplyDamage(DamageInfo(nullptr, 3.0f, false));
    dead->health()->Kill();
    RunFor(0.5);
    // 4 - 3 leaves 1, and half a second at 2 points a second brings it to 2.
    EXPECT_NEAR(healing->health()->amount(), 2.0f, 0.05f);
    // Long enough to reach 6 if the maximum of 4 did not stop it.
    RunFor(2.0);
    EXPECT_FLOAT_EQ(healing->health()->amount(), 4.0f);
    EXPECT_EQ(dead->health()->amount(), 0.0f);
}

TEST_F(HealthTest, UnitWithoutItsRecordIsNamedAndTakesNoDamage) {
    Unit* unit = Spawn("Enemies/ShieldBearer", {0.0f, 0.0f, 10.0f}, 180.0f);
    // Set after the spawn but before the first step, which is when the unit looks its record up.
    SetRecords({{"@unit_rifleman", 3.0f}});
    Steps(1);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Unit \"ShieldBearer\" has no record \"@unit_shield\""),
              std::string::npos)
        << errors[0];
    unit->TakeDamage(DamageInfo(nullptr, 1.0f, false));
    EXPECT_FALSE(unit->health()->isInitialised());
    EXPECT_EQ(unit->sectors().Count(), 0);
}

// The agent falls with the rest of the world's bodies while alive; a dead unit stays where it
// died with its collider off, a dead boss falls on with its collider on.
TEST_F(HealthTest, DeadUnitStopsWhereItIsAndDeadBossFalls) {
    Unit* enemy = Rifleman({0.0f, 5.0f, 10.0f});
    // The tag is read when the unit wakes, so the boss is made asleep under a switched-off holder.
    engine::GameObject* holder = world.CreateObject("Holder");
    holder->SetActive(false);
    engine::GameObject* made = engine::Assets::Instantiate(
        "Enemies/Rifleman", holder, {5.0f, 5.0f, 10.0f}, engine::Mathf::Euler(0.0f, 180.0f, 0.0f));
    made->SetTag(Unit::BOSS_TAG);
    holder->SetActive(true);
    Unit* boss = made->GetComponent<Unit>();
    ASSERT_TRUE(boss->isBoss());
    Steps(1);
    enemy->health()->Kill();
    boss->health()->Kill();
    // Heights are read after the kills because both units have already fallen for a frame.
    const float enemyHeight = enemy->GetPosition().y;
    const float bossHeight = boss->GetPosition().y;
    RunFor(0.5);
    EXPECT_FLOAT_EQ(enemy->GetPosition().y, enemyHeight);
    EXPECT_FALSE(enemy->GetCollider()->enabled());
    // Earth gravity from rest covers about 1.2 m in half a second, so 0.5 m leaves a margin.
    EXPECT_LT(boss->GetPosition().y, bossHeight - 0.5f);
    EXPECT_TRUE(boss->GetCollider()->enabled());
}

} // namespace
} // namespace game::testing
