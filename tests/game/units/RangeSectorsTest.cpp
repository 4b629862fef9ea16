/*
 * Checks one distance band and a row of such bands laid end to end from an owner object. The first
 * test feeds plain numbers to a single band; the later ones share a fixture whose world holds the
 * owner, and the row starts at that owner's world z. Both ends of a band are open, so a point on a
 * border belongs to neither neighbour.
 */
#include "game/units/Range.h"
#include "game/units/Sectors.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

TEST(RangeTest, BothEndsAreExcludedAndTheSignIgnored) {
    const Range range(1.0f, 4.0f);
    struct Case {
        float value;
        bool inside;
    };
    for (const Case& c : {Case{-2.0f, true}, Case{3.99f, true}, Case{-3.99f, true},
                          Case{1.0f, false}, Case{4.0f, false}, Case{-4.0f, false},
                          Case{0.0f, false}, Case{0.5f, false}, Case{4.5f, false}}) {
        EXPECT_EQ(range.Contains(c.value), c.inside) << c.value;
    }
    EXPECT_FALSE(Range().Contains(0.0f)); // a missing band holds nothing
}

class SectorsTest : public ::testing::Test {
protected:
    // The world must be declared before the owner, because members are initialised in order and
    // the owner is created from it.
    engine::World world;
    engine::GameObject* owner = world.CreateObject("Owner");
};

TEST_F(SectorsTest, BandsFollowEachOtherAlongWorldZFromTheOwner) {
    owner->transform().SetPosition({3.0f, 0.0f, 100.0f});
    // Facing back along the track changes nothing: bands are measured on world z.
    owner->transform().SetRotation(engine::Mathf::Euler(0.0f, 180.0f, 0.0f));
    // The two lengths are laid one after the other: band 0 runs from 0 to 5 and band 1 from 5 to 5
    // + 10 = 15. A point at world z 107 is 7 ahead of the owner, hence in band 1, while 5 and 15
    // themselves give -1.
    const Sectors sectors(owner->transform(), {5.0f, 10.0f});
    ASSERT_EQ(sectors.Count(), 2);
    struct Case {
        float ahead;
        int band;
    };
    for (const Case& c : {Case{2.0f, 0}, Case{7.0f, 1}, Case{14.9f, 1}, Case{5.0f, -1},
                          Case{0.0f, -1}, Case{15.0f, -1}, Case{20.0f, -1}, Case{-3.0f, -1}}) {
        // Sideways offsets do not matter either.
        EXPECT_EQ(sectors.GetSectorIndexForPoint({-40.0f, 7.0f, 100.0f + c.ahead}), c.band)
            << c.ahead;
    }
    float min = -1.0f;
    float max = -1.0f;
    EXPECT_TRUE(sectors.TryGetRangeForSectorIndex(1, min, max));
    EXPECT_EQ(min, 5.0f);
    EXPECT_EQ(max, 15.0f);
    // A failed lookup also overwrites its outputs: min and max still hold 5 and 15 here and must
    // come back as 0.
    for (int index : {-1, 2}) {
        EXPECT_FALSE(sectors.TryGetRangeForSectorIndex(index, min, max));
        EXPECT_EQ(min, 0.0f);
        EXPECT_EQ(max, 0.0f);
    }
}

TEST_F(SectorsTest, WithoutBandsThereIsNothingToMeasure) {
    const Sectors missing;
    EXPECT_EQ(missing.Count(), 0);
    float min = 1.0f;
    float max = 1.0f;
    EXPECT_FALSE(missing.TryGetRangeForSectorIndex(0, min, max));
    try {
        missing.GetSectorIndexForPoint(glm::vec3(0.0f));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "SECTORS NULL");
    }
    // An owner with an empty list is a valid row that holds no point, so the answer is -1, unlike
    // the default-made row above, which throws.
    const Sectors empty(owner->transform(), {});
    EXPECT_EQ(empty.GetSectorIndexForPoint({0.0f, 0.0f, 1.0f}), -1);
}

} // namespace
} // namespace game
