#include "game/finish/FinishTargetPicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

// Which of a row of targets a shot of a given accuracy takes, in the order they are shot: from
// both ends of the row in turn, the back first for a value of 0 or more, the count rounded half
// to even, nothing at the ends of the swing or for a value that is no number.
TEST(FinishTargetPicksTest, AShotTakesTargetsFromBothEndsOfTheRow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        int count;
        std::vector<int> picks;
    };
    const Case cases[] = {
        {0.0f, 5, {4, 0, 3, 1, 2}},
        {0.5f, 5, {4, 0}}, // 2.5 goes to the even 2
        {-0.5f, 5, {0, 4}},
        {-0.1f, 5, {0, 4, 1, 3}}, // 4.5 goes to the even 4
        {0.1f, 5, {4, 0, 3, 1}},
        {0.3f, 5, {4, 0, 3, 1}}, // 3.5 goes to the even 4
        {1.0f, 5, {}},
        {-1.0f, 5, {}},
        {1.7f, 5, {}}, // past the end counts as the end
        {nan, 5, {}},
        {0.0f, 1, {0}},
        {0.0f, 0, {}},
        {0.0f, 2, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value << ", " << c.count << " targets");
        EXPECT_EQ(PickFinishTargets(c.value, c.count), c.picks);
    }
}

} // namespace
} // namespace game
