#include "tests/game/finish/LootWorld.h"

#include "engine/core/Time.h"
#include "game/finish/LootChest.h"
#include "game/finish/LootCoin.h"
#include "game/finish/LootSpawner.h"
#include "game/units/DamageInfo.h"
#include "game/units/Dummy.h"
#include "game/units/LevelDummy.h"
#include "game/weapons/DestructibleLootBox.h"
#include "game/weapons/DestructibleWall.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace game::testing {
namespace {

class LootTest : public LootWorld {
protected:
    // A spawner of `record` standing on the road at z.
    LootSpawner* Spawner(const std::string& record, float z,
                         const nlohmann::json& more = nlohmann::json::object()) {
        engine::GameObject* object = world.CreateObject("Spawner");
        object->transform().SetPosition({0.0f, 0.0f, z});
        auto* spawner = object->AddComponent<LootSpawner>();
        nlohmann::json fields{{"confPath", record}};
        fields.update(more);
        SetFields(*spawner, fields);
        return spawner;
    }
};

struct SpawnCase {
    const char* name;
    LootRecord record;
    int credited;
    int pieces;
};

class LootSpawnTest : public LootTest, public ::testing::WithParamInterface<SpawnCase> {};

// The coins are credited at once, before any piece is seen; a record without templates gives
// nothing at all.
TEST_P(LootSpawnTest, CreditsTheRecordsAmountAndThrowsItsPieces) {
    const SpawnCase& c = GetParam();
    SetLoot({c.record});
    Agent({0.0f, 0.0f, 20.0f});
    LootSpawner* spawner = Spawner(c.record.strid, 10.0f);
    Steps(1);
    spawner->SpawnLoot();
    EXPECT_EQ(earnings().coinsCredited(), c.credited);
    RunFor(1.0);
    EXPECT_EQ(spawner->piecesThrown(), c.pieces);
    EXPECT_EQ(earnings().coinsCredited(), c.credited); // the pieces credit nothing
    spawner->SpawnLoot();                              // every spawn pays again
    EXPECT_EQ(earnings().coinsCredited(), 2 * c.credited);
}

INSTANTIATE_TEST_SUITE_P(
    Loot, LootSpawnTest,
    ::testing::Values(SpawnCase{"CoinsAndPieces", {"@loot_a", 7, 3, {"Loot/LootCoin"}}, 7, 3},
                      SpawnCase{"CoinsWithoutPieces", {"@loot_b", 4, 0, {"Loot/LootCoin"}}, 4, 0},
                      SpawnCase{"NoTemplatesNoCoins", {"@loot_c", 9, 5, {}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LootTest, PiecesLeaveOnePartAtATimeTheDelayApart) {
    SetLoot({{"@loot_ten", 10, 10, {"Loot/LootCoin"}}});
    Agent({0.0f, 0.0f, 30.0f});
    LootSpawner* spawner = Spawner("@loot_ten", 10.0f);
    Steps(1);
    spawner->SpawnLoot();
    std::vector<double> times{engine::Time::time()}; // the first leaves at once
    ASSERT_EQ(spawner->piecesThrown(), 1);
    for (int frame = 0; frame < 60 && spawner->piecesThrown() < 10; ++frame) {
        const int before = spawner->piecesThrown();
        Steps(1);
        for (int i = before; i < spawner->piecesThrown(); ++i) {
            times.push_back(engine::Time::time());
        }
    }
    ASSERT_EQ(spawner->piecesThrown(), 10);
    EXPECT_NEAR(times.back() - times.front(), 0.63, 1.0 / 60.0); // within a frame
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GT(times[i], times[i - 1]);
    }
    // Three at a time: four parts.
    LootSpawner* byThree = Spawner("@loot_ten", 12.0f, {{"coinsCountInPart", 3}});
    byThree->SpawnLoot();
    EXPECT_EQ(byThree->piecesThrown(), 3);
    // A part of none would never end: it throws one at a time.
    LootSpawner* byNone = Spawner("@loot_ten", 14.0f, {{"coinsCountInPart", 0}});
    byNone->SpawnLoot();
    EXPECT_EQ(byNone->piecesThrown(), 1);
    RunFor(1.0);
    EXPECT_EQ(byThree->piecesThrown(), 10);
    EXPECT_EQ(byNone->piecesThrown(), 10);
}

TEST_F(LootTest, ASpawnerWithoutItsRecordOrWithANegativeAmountCreditsNothingAndSaysSo) {
    SetLoot({{"@loot_debt", -5, 1, {"Loot/LootCoin"}}});
    Steps(1);
    Spawner("@loot_missing", 5.0f)->SpawnLoot();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("@loot_missing"), std::string::npos) << errors.front();
    errors.clear();
    Spawner("@loot_debt", 5.0f)->SpawnLoot();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("-5"), std::string::npos) << errors.front();
    EXPECT_EQ(earnings().coinsCredited(), 0);
}

struct ThrowCase {
    const char* name;
    float turn;
    float tilt;
    glm::vec3 direction;
};

class LootThrowTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(LootThrowTest, ThrowsBackwardTurnedAndTiltedUp) {
    const ThrowCase& c = GetParam();
    const glm::vec3 velocity = LootCoin::ThrowVelocity(c.turn, c.tilt, 6.0f);
    EXPECT_NEAR(glm::length(velocity), 6.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(velocity / 6.0f, glm::normalize(c.direction)), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Loot, LootThrowTest,
    ::testing::Values(ThrowCase{"StraightBack", 0.0f, 0.0f, {0, 0, -1}},
                      ThrowCase{"TurnedAQuarter", 90.0f, 0.0f, {1, 0, 0}},
                      ThrowCase{"TurnedTheOtherWay", -90.0f, 0.0f, {-1, 0, 0}},
                      ThrowCase{"HalfUp", 0.0f, 45.0f, {0, 1, -1}},
                      ThrowCase{"NoFurtherThanStraightUp", 30.0f, 120.0f, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four hops on the road, lower and lower, then into the agent wherever it has ridden to.
TEST_F(LootTest, APieceBouncesOnTheRoadAndFliesIntoTheAgent) {
    Unit* agent = Agent({0.0f, 0.0f, 6.0f});
    agent->gameObject().AddComponent<Runs>();
    engine::GameObject* made = Place("Loot/LootCoin", {0.0f, 0.0f, 5.0f});
    LootCoin* piece = made->GetComponent<LootCoin>();
    piece->Move();
    float highest = 0.0f;
    engine::Ref<engine::GameObject> alive(made);
    int hopsSeen = 0;
    for (int frame = 0; frame < 600 && alive && !piece->reachedAgent(); ++frame) {
        Steps(1);
        if (alive) {
            highest = std::max(highest, piece->transform().position().y);
            hopsSeen = piece->hopsDone();
        }
    }
    EXPECT_EQ(hopsSeen, LootCoin::HOPS);
    EXPECT_GT(highest, 0.8f); // thrown up well above the road
    Steps(2);
    EXPECT_FALSE(alive); // gone once it reached the agent
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A piece thrown where there is no road still comes to the agent, hop by hop.
TEST_F(LootTest, APieceOffTheRoadStillEndsItsHops) {
    Agent({0.0f, 0.0f, 6.0f});
    engine::GameObject* made = Place("Loot/LootCoin", {100.0f, 0.0f, 5.0f});
    made->GetComponent<LootCoin>()->Move();
    engine::Ref<engine::GameObject> alive(made);
    RunFor(LootCoin::HOPS * (LootCoin::MAX_HOP_CLOCK / LootCoin::HOP_CLOCK_RATE) + 1.0);
    EXPECT_FALSE(alive);
}

// The loot crate's chest opens fast: its coins are credited in the same frame as the blow.
TEST_F(LootTest, ASmashedLootCrateOpensItsChestAtOnce) {
    Agent({0.0f, 0.0f, 0.0f});
    auto* crate = PlaceWith<DestructibleLootBox>("Loot/LootCrate", {0.0f, 0.0f, 5.0f});
    Steps(2);
    auto* chest = dynamic_cast<LootChest*>(crate->chest());
    ASSERT_NE(chest, nullptr);
    crate->Destruct(crate->GetCenter());
    EXPECT_TRUE(chest->isOpened());
    Steps(1);
    EXPECT_EQ(earnings().coinsCredited(), 10);
    RunFor(1.0);
    EXPECT_EQ(chest->gameObject().GetComponent<LootSpawner>()->piecesThrown(), 10);
    chest->Open(false); // opened already: nothing more in it
    RunFor(1.0);
    EXPECT_EQ(earnings().coinsCredited(), 10);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A dummy's chest waits its opening delay after the fall.
TEST_F(LootTest, AFallenDummysChestOpensAfterItsDelay) {
    engine::GameObject* dummyObject = world.CreateObject("Dummy");
    dummyObject->transform().SetPosition({0.0f, 0.0f, 8.0f});
    engine::GameObject* chestObject = Place("Loot/Chest", {0.0f, 0.0f, 8.0f});
    chestObject->transform().SetParent(dummyObject->transform());
    SetFields(*chestObject->GetComponent<LootChest>(), {{"openDelay", 0.5f}});
    auto* dummy = dummyObject->AddComponent<Dummy>();
    Steps(2);
    dummy->Damage(5.0f);
    EXPECT_FALSE(dummy->IsAlive());
    RunFor(0.4);
    EXPECT_EQ(earnings().coinsCredited(), 0);
    RunFor(0.2);
    EXPECT_EQ(earnings().coinsCredited(), 10);
}

// A practice dummy knocked over by any hit opens the chest at its foot after the chest's delay.
TEST_F(LootTest, AKnockedOverPracticeDummyOpensItsChest) {
    auto* dummy = PlaceWith<LevelDummy>("Loot/PracticeDummy", {0.0f, 0.0f, 8.0f});
    Steps(2);
    ASSERT_NE(dynamic_cast<LootChest*>(dummy->chest()), nullptr);
    dummy->TakeDamage(DamageInfo{});
    RunFor(0.3);
    EXPECT_EQ(earnings().coinsCredited(), 0);
    RunFor(0.3);
    EXPECT_EQ(earnings().coinsCredited(), 10);
    dummy->TakeDamage(DamageInfo{}); // down already
    RunFor(0.6);
    EXPECT_EQ(earnings().coinsCredited(), 10);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Any other breakable spills its loot through its OnDie.
TEST_F(LootTest, ABrokenWallWithALootHandlerThrowsItsLoot) {
    Agent({0.0f, 0.0f, 0.0f});
    auto* wall = PlaceWith<DestructibleWall>("Loot/LootWall", {0.0f, 0.0f, 6.0f});
    Steps(2);
    wall->Destruct(wall->GetCenter());
    EXPECT_EQ(earnings().coinsCredited(), 5);
    RunFor(1.0);
    EXPECT_EQ(wall->GetComponent<LootSpawner>()->piecesThrown(), 6);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace game::testing
