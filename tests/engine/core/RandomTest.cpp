/*
 * Checks that the seeded random generator replays exactly, keeps its values in bounds and spreads
 * them evenly. The generator is reached through static calls that share one state, so a test seeds
 * it before drawing, and the statistical limits then see the same numbers on each run. The first
 * test gathers mixed draws in one struct and compares whole replays.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

using namespace engine;

namespace {

struct Draws {
    std::vector<std::uint32_t> bits;
    std::vector<int> ints;
    std::vector<float> floats;
    bool operator==(const Draws&) const = default;
};

// Interleaves the kinds of draw, so a call that used up a different number of bits would shift
// what comes after it. Twenty rounds give 20 bits, 20 ints and 20 * 8 = 160 floats.
Draws DrawAfter(std::uint32_t seed) {
    Random::InitState(seed);
    Draws d;
    for (int i = 0; i < 20; ++i) {
        d.bits.push_back(Random::NextBits());
        d.ints.push_back(Random::Range(-5, 17));
        d.floats.push_back(Random::Range(-2.0f, 3.0f));
        glm::vec3 p = Random::insideUnitSphere();
        d.floats.insert(d.floats.end(), {p.x, p.y, p.z});
        glm::quat q = Random::rotation();
        d.floats.insert(d.floats.end(), {q.w, q.x, q.y, q.z});
    }
    return d;
}

} // namespace

TEST(RandomTest, SameSeedSameSequenceEverywhere) {
    EXPECT_EQ(DrawAfter(42), DrawAfter(42));
    EXPECT_NE(DrawAfter(42).bits, DrawAfter(43).bits);

    // The generator's output is fixed by the language standard: these hold on every machine.
    Random::InitState(Random::DEFAULT_SEED);
    // Throws away 9999 draws, so the check below sees the 10000th.
    for (int i = 1; i < 10000; ++i) {
        Random::NextBits();
    }
    EXPECT_EQ(Random::NextBits(), 4123659995u);
    Random::InitState(7);
    const std::uint32_t first = Random::NextBits();
    Random::InitState(7);
    // Both reads start from seed 7, so value() must use the same draw: its top 24 bits over 2^24 -
    // 1, which lets it reach 1.0 exactly.
    EXPECT_FLOAT_EQ(Random::value(), static_cast<float>(first >> 8) / 16777215.0f);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::InitState(1);
    // {0, 1} and {10, 11} leave one possible value, and the width of INT_MIN..INT_MAX does not fit
    // in an int.
    struct Case {
        int min, max;
    } intCases[] = {{0, 1}, {-3, 4}, {10, 11}, {INT_MIN, INT_MAX}, {-100, -90}};
    for (const Case& c : intCases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    // An empty or reversed integer range gives its minimum.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);

    // Small integer ranges reach every value; float ranges include both ends and either order.
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 3000; ++i) {
        ++seen[Random::Range(0, 6)];
    }
    // Each value is expected 3000 / 6 = 500 times with a standard deviation near 20, so 150 either
    // way is a wide band.
    for (int count : seen) {
        EXPECT_GT(count, 350);
        EXPECT_LT(count, 650);
    }
    for (int i = 0; i < 2000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = Random::Range(3.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 3.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, PointsAndRotations) {
    Random::InitState(9);
    glm::vec3 sphereSum(0.0f);
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 in = Random::insideUnitSphere();
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        sphereSum += in;
        glm::vec2 disc = Random::insideUnitCircle();
        ASSERT_LE(glm::length(disc), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::length(Random::rotation()), 1.0f, 1e-5f);
    }
    // Uniform points balance out around the centre.
    EXPECT_LT(glm::length(sphereSum / 2000.0f), 0.05f);
}

TEST(RandomTest, ShuffleKeepsTheItemsAndDependsOnTheSeed) {
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    Random::InitState(3);
    std::vector<int> a = items;
    Random::Shuffle(a);
    Random::InitState(3);
    std::vector<int> b = items;
    Random::Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, items);
    // Sorting gives back 0..19 only if no item was lost or doubled. It comes after the comparisons
    // because it undoes the shuffle.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, items);

    std::vector<int> empty;
    Random::Shuffle(empty);
    std::vector<int> one{7};
    Random::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}
