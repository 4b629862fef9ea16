/*
 * Draws the chest prizes under two hundred seeds and checks that each draw holds the same nine
 * values while their order varies.
 */
#include "game/economy/ChestsGenerator.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace game {
namespace {

TEST(ChestsGeneratorTest, NinePrizesOfEachValueThriceInManyOrders) {
    std::set<std::vector<int>> orders;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        const ChestsGenerator generator;
        std::vector<int> prizes = generator.Rewards();
        ASSERT_EQ(prizes.size(), 9u);
        EXPECT_EQ(std::accumulate(prizes.begin(), prizes.end(), 0), 1500) << "seed " << seed;
        // Kept before the sort below, which would make every order look alike.
        orders.insert(prizes);
        std::sort(prizes.begin(), prizes.end());
        EXPECT_EQ(prizes, (std::vector<int>{50, 50, 50, 150, 150, 150, 300, 300, 300}));
    }
    EXPECT_GT(orders.size(), 100u) << "the order is shuffled";
    // The random state outlives the test, so the default seed is put back.
    engine::Random::InitState(engine::Random::DEFAULT_SEED);
}

} // namespace
} // namespace game
