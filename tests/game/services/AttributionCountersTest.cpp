/*
 * Tests two counters that keep their totals in PlayerPrefs under a class name, a colon and a
 * record name. The statistics counter adds one per event and logs when the total reaches a
 * checkpoint. The conversions counter rounds amounts up to whole units, adds them to the stored
 * remnant and turns each full conversion value into a point. The two helpers build the
 * configuration records in code, and a MemoryPrefs must exist before a counter is made, because
 * the tests read the results back from the store as well as from the counter.
 */
#include "game/services/AttributionConversions.h"
#include "game/services/AttributionStatistics.h"

#include "game/config/records/ConfConversions.h"
#include "game/config/records/ConfStatistics.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

using engine::PlayerPrefs;
using testing::LogCapture;
using testing::MemoryPrefs;

// Only session_start gets checkpoints. The other two records keep an empty list, so they show
// counting without logging.
std::shared_ptr<ConfStatistics> Statistics(std::vector<std::int32_t> checkpoints) {
    auto record = std::make_shared<ConfStatistics>();
    record->session_start.name = "session_start";
    record->session_start.checkpoints = std::move(checkpoints);
    record->level_finished.name = "level_finished";
    record->ad_performed.name = "ad_performed";
    return record;
}

// Only the interstitial value varies between tests; the other two records hold fixed values.
std::shared_ptr<ConfConversions> Conversions(float interstitialValue) {
    auto record = std::make_shared<ConfConversions>();
    record->reward_video.name = "reward_video";
    record->reward_video.value = 1;
    record->interstitial.name = "interstitial";
    record->interstitial.value = interstitialValue;
    record->banner.name = "banner";
    record->banner.value = 10;
    return record;
}

TEST(AttributionStatisticsTest, CountsAcrossRunsAndLogsOnlyAtCheckpoints) {
    MemoryPrefs prefs;
    LogCapture log;
    {
        // The inner scope ends the first run, so the second counter can only go on from the stored
        // count.
        const AttributionStatistics statistics(Statistics({1, 3, 7}));
        EXPECT_EQ(statistics.GetValue("session_start"), 0);
        // The key is there with a count of 0, before anything has been counted.
        EXPECT_TRUE(PlayerPrefs::HasKey("AttributionStatistics:session_start"));
        for (int i = 0; i < 4; ++i) {
            statistics.IncValue(statistics.conf.session_start);
        }
    }
    // The first run counts to 4 and logs 1 and 3. This one counts 5 to 8 and logs only 7, so a
    // checkpoint passed in an earlier run is not logged again.
    const AttributionStatistics nextRun(Statistics({1, 3, 7}));
    for (int i = 0; i < 4; ++i) {
        nextRun.IncValue(nextRun.conf.session_start);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("AttributionStatistics:session_start"), 8);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"AttributionStatistics:session_start - 1",
                                                   "AttributionStatistics:session_start - 3",
                                                   "AttributionStatistics:session_start - 7"}));
    nextRun.IncValue(nextRun.conf.level_finished); // no checkpoints: counted, never logged
    EXPECT_EQ(PlayerPrefs::GetInt("AttributionStatistics:level_finished"), 1);
    EXPECT_EQ(log.lines.size(), 3u);
    // A stored count at the largest int (an edited store) stays there instead of overflowing.
    PlayerPrefs::SetInt("AttributionStatistics:level_finished", std::numeric_limits<int>::max());
    EXPECT_EQ(nextRun.IncValue(nextRun.conf.level_finished), std::numeric_limits<int>::max());
}

TEST(AttributionConversionsTest, TurnsImpressionsIntoPoints) {
    // The stored field is the remnant before the first amount, and left is the remnant after the
    // last one.
    struct Case {
        const char* name;
        float value;
        int stored;
        std::vector<float> amounts;
        int collected;
        int left;
    } cases[] = {
        {"three make a point, two already stored", 3, 2, {1}, 1, 0},
        {"five impressions at two a point", 2, 0, {1, 1, 1, 1, 1}, 2, 1},
        {"a part of an impression counts as a whole one", 2, 0, {0.5f, 0.25f}, 1, 0},
        {"one large amount makes several points", 2, 1, {6}, 3, 1},
        {"a fractional value keeps the truncated remnant", 2.5f, 0, {1, 1, 1}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, as collected points would otherwise add up from one case to
        // the next.
        MemoryPrefs prefs;
        const AttributionConversions conversions(Conversions(c.value));
        conversions.SetValue("interstitial", c.stored);
        // With a value of 2 and 1 stored, an amount of 6 gives 7 units: 3 points and a remnant of
        // 1. With a value of 2.5, three single units make 1 point, and the 0.5 left over is stored
        // as 0.
        for (float amount : c.amounts) {
            conversions.IncValue(conversions.conf.interstitial, amount);
        }
        EXPECT_EQ(conversions.GetValue("collected_points"), c.collected);
        EXPECT_EQ(conversions.GetValue("interstitial"), c.left);
        EXPECT_EQ(PlayerPrefs::GetInt("AttributionConversions:interstitial"), c.left);
    }
}

TEST(AttributionConversionsTest, LogsEachStepInTheGamesWords) {
    MemoryPrefs prefs;
    LogCapture log;
    const AttributionConversions conversions(Conversions(2));
    conversions.IncValue(conversions.conf.interstitial, 1);
    // The amount 1.5 counts as 2 units. With the remnant of 1 that makes 3, logged as new before
    // the point is taken off. The log shows the amount as given, not rounded.
    conversions.IncValue(conversions.conf.interstitial, 1.5f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "AttributionConversions:IncValue: interstitial; add: 1",
                             "new: 1; remnant: 1; points: 0",
                             "AttributionConversions:IncValue: interstitial; add: 1.5",
                             "new: 3; remnant: 1; points: 1",
                         }));
}

// A value of 0 would divide by zero; the units are still counted and the record is named.
TEST(AttributionConversionsTest, AValueThatIsNotPositiveCollectsNothing) {
    MemoryPrefs prefs;
    LogCapture log;
    const AttributionConversions conversions(Conversions(0));
    conversions.IncValue(conversions.conf.interstitial, 1);
    EXPECT_EQ(conversions.GetValue("interstitial"), 1);
    EXPECT_EQ(conversions.GetValue("collected_points"), 0);
    EXPECT_TRUE(log.Has("interstitial: a conversion value must be above 0")) << log.All();
}

TEST(AttributionCountersTest, AMissingRecordFailsTheConstructor) {
    // The empty pointers are typed, so each call goes to the constructor that takes a record.
    EXPECT_THROW(AttributionStatistics(std::shared_ptr<ConfStatistics>()), std::runtime_error);
    EXPECT_THROW(AttributionConversions(std::shared_ptr<ConfConversions>()), std::runtime_error);
}

} // namespace
} // namespace game
