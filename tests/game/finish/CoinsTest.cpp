/*
 * Drives coins, keys and the counters they fly to inside a simulated world. A spawner lays coins
 * along a path, the tests subscribe to the coins' OnCollect, and touches come either from direct
 * OnTriggerEnter calls or from an agent running through the rows. A key is followed from touch to
 * arrival, where the earnings and the counter's callbacks show what happened. Error lines gather
 * in one list held by the fixture, so a test that provokes several clears it between rounds.
 */
#include "tests/game/finish/LootWorld.h"

#include "engine/path/BezierPath.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/finish/Coin.h"
#include "game/finish/CoinsCurveSpawner.h"
#include "game/finish/CounterPoints.h"
#include "game/finish/Key.h"

#include <glm/geometric.hpp>

namespace game::testing {
namespace {

class CoinsTest : public LootWorld {
protected:
    // Runs before the base fixture is torn down. Installed callbacks can hold references to a
    // test's local vectors, so they must not stay in place for the next test.
    ~CoinsTest() override { CounterPoints::Uninstall(); }

    // A straight path of `length` metres along +Z from the origin, with a coin spawner on it.
    CoinsCurveSpawner* Spawner(float length, const nlohmann::json& fields) {
        engine::GameObject* object = world.CreateObject("Coins Path");
        // The handles are offsets a third of the length long, which puts the control points at 0,
        // L/3, 2L/3 and L. The curve then advances evenly, z = L * t, at a height of 1.
        object->AddComponent<engine::BezierPath>()->SetPoints(
            {{{0.0f, 1.0f, 0.0f}, {}, {0.0f, 0.0f, length / 3.0f}},
             {{0.0f, 1.0f, length}, {0.0f, 0.0f, -length / 3.0f}, {}}},
            false);
        auto* spawner = object->AddComponent<CoinsCurveSpawner>();
        SetFields(*spawner, fields);
        return spawner;
    }
    engine::GameObject* Holder() { return world.CreateObject("Holder"); }
    engine::Camera* MainCamera() {
        engine::GameObject* object = world.CreateObject("Main Camera");
        object->SetTag(engine::Camera::MAIN_TAG);
        object->transform().SetPosition({0.0f, 4.0f, -8.0f});
        return object->AddComponent<engine::Camera>();
    }
    // The collider of a unit standing at `z`.
    engine::Collider& UnitCollider(Unit& unit) { return *unit.GetComponent<engine::Collider>(); }
};

struct RowCase {
    const char* name;
    float length;
    float interval;
    nlohmann::json addSpawns;
    std::vector<float> baseZ; // along the path, row by row
    // Rows times one plus the extras: four rows with two extras give 4 * 3 = 12.
    std::size_t coins;
};

// Each case gets a fixture, and so a world, of its own.
class CoinRowsTest : public CoinsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(CoinRowsTest, LaysARowEveryIntervalFromThePathsStart) {
    const RowCase& c = GetParam();
    CoinsCurveSpawner* spawner = Spawner(c.length, {{"coin", "Loot/Coin"},
                                                    {"spawnInterval", c.interval},
                                                    {"spawnOffset", {0.0f, 0.5f, 0.0f}},
                                                    {"addSpawns", c.addSpawns}});
    engine::GameObject* holder = Holder();
    const std::vector<Coin*> coins = spawner->SpawnCoins(*holder);
    // A wrong count stops the test here, because the loop below indexes the list without checks.
    ASSERT_EQ(coins.size(), c.coins);
    // Coins come back row by row, the base first and its extras after it: with two extras, row 2
    // holds indexes 6, 7 and 8.
    const std::size_t perRow = 1 + c.addSpawns.size();
    for (std::size_t row = 0; row < c.baseZ.size(); ++row) {
        const Coin* base = coins[row * perRow];
        EXPECT_EQ(base->gameObject().parent(), holder);
        EXPECT_NEAR(base->transform().position().z, c.baseZ[row], 0.05f) << "row " << row;
        EXPECT_NEAR(base->transform().position().y, 1.5f, 1e-3f); // the path plus the offset
        for (std::size_t extra = 0; extra < c.addSpawns.size(); ++extra) {
            const glm::vec3 offset{c.addSpawns[extra][0], c.addSpawns[extra][1],
                                   c.addSpawns[extra][2]};
            EXPECT_NEAR(glm::distance(coins[row * perRow + 1 + extra]->transform().position(),
                                      base->transform().position() + offset),
                        0.0f, 1e-3f);
        }
    }
    EXPECT_TRUE(errors.empty());
}

// Rows stand at the multiples of the interval that fall short of the length: 10 m gives 0, 3, 6
// and 9, while 9 m stops at 6. The start gets a row even when the path is shorter than one
// interval.
INSTANTIATE_TEST_SUITE_P(
    Coins, CoinRowsTest,
    ::testing::Values(
        RowCase{"TenMetresEveryThree",
                10.0f,
                3.0f,
                nlohmann::json::array(),
                {0.0f, 3.0f, 6.0f, 9.0f},
                4},
        RowCase{"TwoMoreInEachRow",
                10.0f,
                3.0f,
                {{-0.7, 0, 0}, {0.7, 0, 0}},
                {0.0f, 3.0f, 6.0f, 9.0f},
                12},
        RowCase{"TheEndItselfIsNoRow", 9.0f, 3.0f, nlohmann::json::array(), {0.0f, 3.0f, 6.0f}, 3},
        RowCase{"ShorterThanOneInterval", 2.0f, 5.0f, nlohmann::json::array(), {0.0f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinsTest, ASpawnerThatCannotLayCoinsSaysWhyAndLaysNone) {
    // A zero interval, a negative one and a missing coin template must each give one error that
    // names the spawner's object.
    for (const nlohmann::json& fields :
         {nlohmann::json{{"coin", "Loot/Coin"}, {"spawnInterval", 0.0f}},
          nlohmann::json{{"coin", "Loot/Coin"}, {"spawnInterval", -2.0f}},
          nlohmann::json{{"spawnInterval", 1.0f}}}) {
        errors.clear();
        EXPECT_TRUE(Spawner(10.0f, fields)->SpawnCoins(*Holder()).empty()) << fields.dump();
        // front() needs an element, so a missing error ends the test here.
        ASSERT_EQ(errors.size(), 1u) << fields.dump();
        EXPECT_NE(errors.front().find("Coins Path"), std::string::npos) << errors.front();
    }
    errors.clear();
    engine::GameObject* bare = world.CreateObject("No Path");
    SetFields(*bare->AddComponent<CoinsCurveSpawner>(), {{"coin", "Loot/Coin"}});
    EXPECT_TRUE(bare->GetComponent<CoinsCurveSpawner>()->SpawnCoins(*Holder()).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("no path"), std::string::npos) << errors.front();
}

// Two units in the same frame, or one twice: the coin pays once, and only a unit collects it.
TEST_F(CoinsTest, ACoinPaysItsAmountOnceToTheFirstUnitThatTouchesIt) {
    // Both units stand ten metres behind the path's start, clear of the coins, so the touches
    // counted here are the ones made by hand.
    Unit* agent = Agent({0.0f, 0.0f, -10.0f});
    Unit* rifleman = Rifleman({3.0f, 0.0f, -10.0f});
    engine::GameObject* holder = Holder();
    std::vector<Coin*> coins =
        Spawner(4.0f, {{"coin", "Loot/Coin"}, {"spawnInterval", 2.0f}})->SpawnCoins(*holder);
    // Four metres at an interval of two gives rows at 0 and 2.
    ASSERT_EQ(coins.size(), 2u);
    int paid = 0;
    for (Coin* coin : coins) {
        coin->OnCollect.Add(this, [&paid](int amount) { paid += amount; });
    }
    Steps(2);
    // A collider without a unit must leave the coin uncollected, so that the agent's touch after
    // it still pays.
    engine::GameObject* road = world.CreateObject("Not a unit");
    auto* plain = road->AddComponent<engine::SphereCollider>();
    coins[0]->OnTriggerEnter(*plain);
    EXPECT_FALSE(coins[0]->isCollected());
    coins[0]->OnTriggerEnter(UnitCollider(*agent));
    coins[0]->OnTriggerEnter(UnitCollider(*rifleman));
    coins[0]->OnTriggerEnter(UnitCollider(*agent));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(coins[0]->isCollected());
    coins[1]->MoveToCounter(false); // no camera: it is at the counter at once
    EXPECT_EQ(paid, 2);
    coins[1]->OnTriggerEnter(UnitCollider(*agent)); // sent to the counter: a touch counts nothing
    coins[1]->MoveToCounter(true);
    EXPECT_EQ(paid, 2);
    // Taken while the coin is alive: the reference turns false once the object is destroyed, where
    // a plain pointer would dangle.
    engine::Ref<engine::GameObject> hopping(&coins[0]->gameObject());
    RunFor(0.5);
    EXPECT_FALSE(hopping); // the hop is over: the coin has gone
    EXPECT_EQ(paid, 2);
}

// The agent riding down the road picks the coins up by running through them.
TEST_F(CoinsTest, TheAgentRidingThroughALineOfCoinsCollectsEveryOne) {
    Unit* agent = Agent({0.0f, 0.0f, -2.0f});
    agent->gameObject().AddComponent<Runs>();
    std::vector<Coin*> coins = Spawner(8.0f, {{"coin", "Loot/Coin"},
                                              {"spawnInterval", 2.0f},
                                              {"addSpawns", {{-0.7, 0, 0}, {0.7, 0, 0}}}})
                                   ->SpawnCoins(*Holder());
    // Rows at 0, 2, 4 and 6 hold three coins each, and a coin pays 1, hence 12 here and in the sum
    // below.
    ASSERT_EQ(coins.size(), 12u);
    int paid = 0;
    for (Coin* coin : coins) {
        coin->OnCollect.Add(this, [&paid](int amount) { paid += amount; });
    }
    RunFor(2.0);
    // Past z = 8 the agent has crossed the last row at 6, so a smaller sum means a missed coin and
    // not a short run.
    EXPECT_GT(agent->GetPosition().z, 8.0f);
    EXPECT_EQ(paid, 12);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CoinsTest, AKeyFliesToItsCounterAndIsEarnedOnceWhenItArrives) {
    engine::Camera* camera = MainCamera();
    std::vector<std::string> shown;
    std::vector<std::string> refreshed;
    // The first callback gives the counter's viewport point; the other two record when its window
    // is shown and when it is refreshed.
    CounterPoints::Install({[](const std::string&) { return glm::vec2(0.8f, 0.9f); },
                            [&shown](const std::string& type) { shown.push_back(type); },
                            [&refreshed](const std::string& type) { refreshed.push_back(type); }});
    Unit* agent = Agent({0.0f, 0.0f, -10.0f});
    Unit* rifleman = Rifleman({3.0f, 0.0f, -10.0f});
    engine::GameObject* made = Place("Loot/Key", {0.0f, 1.2f, 12.0f});
    Key* key = made->GetComponent<Key>();
    Steps(2);
    EXPECT_TRUE(key->isSpinning());
    // The first touch starts the flight and shows the window; the second must change nothing, so
    // the list below holds one entry.
    key->OnTriggerEnter(UnitCollider(*agent));
    key->OnTriggerEnter(UnitCollider(*rifleman)); // while it flies
    EXPECT_TRUE(key->isFlying());
    EXPECT_FALSE(key->isSpinning());
    EXPECT_EQ(shown, std::vector<std::string>{CounterPoints::KEYS_WINDOW});
    const glm::vec3 target = camera->ViewportToWorldPoint({0.8f, 0.9f, 20.0f}); // 12 - (-8)
    // Caught in mid-flight: nearer the counter than at the start but not there yet, with nothing
    // credited.
    RunFor(0.25);
    const float halfway = glm::distance(key->transform().position(), target);
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, glm::distance(glm::vec3(0.0f, 1.2f, 12.0f), target));
    EXPECT_EQ(earnings().keysCredited(), 0);
    engine::Ref<engine::GameObject> flying(made);
    // By 0.6 s after the touch the flight is over: the key is credited, its counter refreshed and
    // the object destroyed.
    RunFor(0.35);
    EXPECT_EQ(earnings().keysCredited(), 1);
    EXPECT_EQ(refreshed, std::vector<std::string>{CounterPoints::KEYS_WINDOW});
    EXPECT_FALSE(flying);
    RunFor(0.5);
    EXPECT_EQ(earnings().keysCredited(), 1);
}

TEST_F(CoinsTest, WithoutAnOpenCounterTheFlightEndsAtTheTopCorner) {
    engine::Camera* camera = MainCamera();
    // Nothing is installed yet; the two installs below answer with an empty optional and with a
    // NaN coordinate. All three cases must give the fallback point.
    const glm::vec2 fallback = CounterPoints::ViewportPoint(CounterPoints::COINS_WINDOW);
    EXPECT_EQ(fallback, CounterPoints::FALLBACK);
    CounterPoints::Install({[](const std::string&) { return std::optional<glm::vec2>(); }, {}, {}});
    EXPECT_EQ(CounterPoints::ViewportPoint(CounterPoints::KEYS_WINDOW), CounterPoints::FALLBACK);
    CounterPoints::Install(
        {[](const std::string&) { return glm::vec2(std::nanf(""), 0.5f); }, {}, {}});
    EXPECT_EQ(CounterPoints::ViewportPoint(CounterPoints::KEYS_WINDOW), CounterPoints::FALLBACK);
    const glm::vec3 corner = camera->ViewportToWorldPoint({0.9f, 0.95f, 5.0f});
    EXPECT_GT(corner.x, camera->transform().position().x); // right of the camera's line
    EXPECT_GT(corner.y, camera->transform().position().y); // and above it
}

} // namespace
} // namespace game::testing
