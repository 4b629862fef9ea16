/*
 * Checks the calendar of daily gifts against a clock set by hand and an in-memory store. A test
 * writes the stored day index and times first, because building a DailyReward is what reads and
 * repairs them, then moves the clock and asks whether a gift is due. Claims go through the
 * fixture's Save, so coins and items are read back from there. Building a second DailyReward over
 * the same store plays the part of a later run.
 */
#include "PersistenceTestSupport.h"

#include "game/catalogue/BaseConf.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/Save.h"

#include <chrono>

namespace game {
namespace {

using engine::Clock;
using engine::PlayerPrefs;
using std::chrono::hours;
using std::chrono::minutes;
using testing::LogCapture;
using testing::StoreTest;

// The fields are local time, as are the stored texts: At(2026, 5, 5, 10) is written to the store
// as "2026-05-05 10:00:00".
Clock::TimePoint At(int year, int month, int day, int hour, int minute = 0) {
    engine::LocalDateTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = hour;
    local.minute = minute;
    return Clock::FromLocal(local);
}

// A seven-day calendar: day d gives (d + 1) * 100 coins, day 2 gives 300; day 4 lists items 7, 8.
std::shared_ptr<ConfDailyRewards> Calendar() {
    auto calendar = std::make_shared<ConfDailyRewards>();
    for (int day = 0; day < 7; ++day) {
        ConfDailyRewardItem item;
        // The 0.75 shows that truncation comes before the multiplier: day 2 doubled must pay 2 *
        // 300 = 600, while 300.75 * 2 would come out as 601.
        item.value = float(day + 1) * 100.0f + 0.75f; // coins are the value truncated
        if (day == 4) {
            // Day 4 keeps its value of 500.75 as well, since its coins are paid when no listed
            // item can be given.
            item.items = {7, 8};
        }
        calendar->items.push_back(item);
    }
    return calendar;
}

std::shared_ptr<BaseConf> Item(int id) {
    auto item = std::make_shared<BaseConf>();
    item->instanceId = id;
    return item;
}

class DailyRewardTest : public StoreTest {
protected:
    // The base set-up comes first because it opens the empty store and resets the clock, which
    // would undo the time set here. The save is built last, as it reads and writes that store.
    void SetUp() override {
        StoreTest::SetUp();
        Clock::Set(At(2026, 5, 5, 10));
        save = std::make_unique<Save>(levels);
    }
    // Each call builds a new reward object on the shared store and save, so a test must write its
    // keys before calling it. The default lookup is empty, which is enough for days that list no
    // items.
    DailyReward Calendar7(DailyReward::ItemLookup items = {}) {
        return DailyReward(Calendar(), *save, std::move(items));
    }

    // Declared before the save so that it is destroyed after it.
    LevelSettings levels = testing::SmallCatalogue();
    std::unique_ptr<Save> save;
};

// Day 0 is on offer at once although "next_daily" is stored as 24 hours ahead, so on a first start
// that time does not hold the gift back.
TEST_F(DailyRewardTest, FirstStartStoresTheCalendarAndOffersDayZero) {
    DailyReward daily = Calendar7();
    EXPECT_EQ(PlayerPrefs::GetString("last_entry"), "2026-05-05 10:00:00");
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("daily_reward", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("next_daily"), "2026-05-06 10:00:00");
    EXPECT_EQ(daily.current_day_index(), 0);
    EXPECT_TRUE(daily.HasRewardNotReceived());
}

TEST_F(DailyRewardTest, ClaimsPayTheDayAndAdvanceTheCycle) {
    struct Claim {
        int day;
        int multiplier;
        std::uint32_t coins; // coins gained
        int nextDay;
    };
    // The rows share one save whose coins add up, so the gain is measured from the balance before
    // the claim. The last row, day 6 doubled, pays 2 * 700 = 1400 and wraps the index from 6 to 0.
    // The clock stands still throughout, so TakeReward pays without waiting for the next gift to
    // be due.
    for (const Claim& c :
         std::vector<Claim>{{2, 2, 600, 3}, {2, 1, 300, 3}, {0, 1, 100, 1}, {6, 2, 1400, 0}}) {
        PlayerPrefs::SetInt("daily_reward", c.day);
        DailyReward daily = Calendar7();
        const std::uint32_t before = save->Coins();
        daily.TakeReward(c.multiplier);
        EXPECT_EQ(save->Coins() - before, c.coins) << "day " << c.day << " x" << c.multiplier;
        EXPECT_EQ(daily.current_day_index(), c.nextDay);
        EXPECT_EQ(PlayerPrefs::GetInt("daily_reward"), c.nextDay);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), int(save->Coins())) << "the claim is stored";
    }
}

TEST_F(DailyRewardTest, ClaimStartsTheNextDayAndTheGiftWaitsForIt) {
    PlayerPrefs::SetInt("daily_reward", 1);
    DailyReward daily = Calendar7();
    // The clock moves between building and claiming, which proves that both stored times are
    // counted from the claim at 18:30 and not from the start at 10:00.
    Clock::Set(At(2026, 5, 5, 18, 30));
    daily.TakeReward(1);
    EXPECT_EQ(PlayerPrefs::GetString("last_entry"), "2026-05-05 18:30:00");
    EXPECT_EQ(PlayerPrefs::GetString("next_daily"), "2026-05-06 18:30:00");
    EXPECT_FALSE(daily.HasRewardNotReceived());
    // One minute short of the 24 hours; the gift is due from exactly 18:30 on.
    Clock::Set(At(2026, 5, 6, 18, 29));
    EXPECT_FALSE(daily.HasRewardNotReceived());
    Clock::Set(At(2026, 5, 6, 18, 30));
    EXPECT_TRUE(daily.HasRewardNotReceived());
}

// Index 0 stands both for a first start and for a finished cycle. The two must be told apart: the
// first offers its gift at once, the second makes the player wait 24 hours.
TEST_F(DailyRewardTest, DayZeroOfANewCycleWaitsItsDay) {
    PlayerPrefs::SetInt("daily_reward", 6);
    DailyReward daily = Calendar7();
    daily.TakeReward(1);
    EXPECT_EQ(daily.current_day_index(), 0);
    EXPECT_FALSE(daily.HasRewardNotReceived()) << "not at once after the last day's claim";
    Clock::Set(At(2026, 5, 6, 10));
    EXPECT_TRUE(daily.HasRewardNotReceived());
    // In a later run too, and until the day 0 gift is taken.
    DailyReward next = Calendar7();
    EXPECT_TRUE(next.HasRewardNotReceived());
    next.TakeReward(1);
    EXPECT_EQ(next.current_day_index(), 1);
    EXPECT_FALSE(next.HasRewardNotReceived());
    // A lost streak starts a fresh cycle, whose day 0 is offered at once.
    PlayerPrefs::SetInt("daily_reward", 6);
    // The previous claim was on 6 May at 10:00, so this run still holds its streak and its last
    // day.
    DailyReward last = Calendar7();
    Clock::Set(At(2026, 5, 7, 9));
    last.TakeReward(1);
    // The claim on 7 May put the next gift on 8 May; 9 May is a day too late. The index would be 0
    // either way, so it is the gift being due at once that shows a fresh cycle.
    Clock::Set(At(2026, 5, 9, 9));
    DailyReward lost = Calendar7();
    EXPECT_EQ(lost.current_day_index(), 0);
    EXPECT_TRUE(lost.HasRewardNotReceived());
}

TEST_F(DailyRewardTest, ItemDaysGiveTheFirstItemNotOwnedElseCoins) {
    std::map<int, std::shared_ptr<BaseConf>> catalogue = {{7, Item(7)}, {8, Item(8)}};
    // Gives null for an unknown id, which the reward must take as "not in the catalogue".
    auto lookup = [&](int id) -> Save::Item {
        auto found = catalogue.find(id);
        return found == catalogue.end() ? nullptr : found->second;
    };
    PlayerPrefs::SetInt("daily_reward", 4);
    DailyReward daily = Calendar7(lookup);
    EXPECT_EQ(daily.GetItemForTheDay(4), 7);
    EXPECT_EQ(daily.GetItemForTheDay(3), -1);

    // GetReward pays without moving to the next day, unlike TakeReward. That is why three calls in
    // a row all pay day 4: item 7, then item 8, then 2 * 500 coins.
    daily.GetReward(1);
    EXPECT_TRUE(save->HaveItem(7));
    EXPECT_EQ(save->Coins(), 0u);
    EXPECT_EQ(daily.GetItemForTheDay(4), 8);
    daily.GetReward(1);
    EXPECT_TRUE(save->HaveItem(8));
    EXPECT_EQ(daily.GetItemForTheDay(4), -1);
    daily.GetReward(2);
    EXPECT_EQ(save->Coins(), 1000u) << "every item owned: the day's coins, doubled";

    // An item the catalogue lacks: the coins stand in, and the fault is reported.
    Save other(levels);
    // The second save owns nothing, so day 4 names item 7 again, and without a lookup it cannot be
    // found. The 500 coins are the day's 500.75 truncated.
    DailyReward withoutCatalogue(Calendar(), other);
    LogCapture log;
    const std::uint32_t before = other.Coins();
    withoutCatalogue.GetReward(1);
    EXPECT_EQ(other.Coins() - before, 500u);
    EXPECT_TRUE(log.Has("names item 7, which is not in the item catalogue")) << log.All();
}

// What counts is the calendar date, not the hours passed: a claim at 10:00 and a return at 23:00
// the next day are 37 hours apart and keep the streak, while a return at 00:10 on the day after
// that, 38 hours and 10 minutes, loses it.
TEST_F(DailyRewardTest, StreakSurvivesTheDayOfTheNextGiftOnly) {
    struct Return {
        const char* name;
        Clock::TimePoint claim;
        Clock::TimePoint start;
        bool kept;
    };
    const std::vector<Return> returns = {
        {"next day late evening", At(2026, 5, 5, 10), At(2026, 5, 6, 23), true},
        {"same day", At(2026, 5, 5, 10), At(2026, 5, 5, 22), true},
        {"day after next, just past midnight", At(2026, 5, 5, 10), At(2026, 5, 7, 0, 10), false},
        {"across a month end", At(2026, 5, 31, 10), At(2026, 6, 1, 23, 59), true},
        {"across a month end, a day late", At(2026, 5, 31, 10), At(2026, 6, 2, 0, 1), false},
        {"across a year end", At(2026, 12, 31, 9), At(2027, 1, 1, 20), true},
        {"across a year end, a day late", At(2026, 12, 31, 9), At(2027, 1, 2, 8), false},
        {"leap day", At(2028, 2, 28, 12), At(2028, 2, 29, 12), true},
    };
    for (const Return& r : returns) {
        // The keys are written anew for each row, since building the reward may have changed them.
        // Day 3 is used because a lost streak gives 0.
        PlayerPrefs::SetInt("daily_reward", 3);
        PlayerPrefs::SetString("last_entry", Clock::Format(r.claim));
        PlayerPrefs::SetString("next_daily", Clock::Format(r.claim + hours(24)));
        Clock::Set(r.start);
        DailyReward daily = Calendar7();
        EXPECT_EQ(daily.current_day_index(), r.kept ? 3 : 0) << r.name;
        EXPECT_EQ(PlayerPrefs::GetInt("daily_reward"), r.kept ? 3 : 0) << r.name;
        // A kept streak leaves the stored times alone; a lost one counts both anew from the moment
        // of the start.
        const std::string nextDaily =
            Clock::Format(r.kept ? r.claim + hours(24) : r.start + hours(24));
        EXPECT_EQ(PlayerPrefs::GetString("next_daily"), nextDaily) << r.name;
        EXPECT_EQ(PlayerPrefs::GetString("last_entry"), Clock::Format(r.kept ? r.claim : r.start))
            << r.name;
    }
}

TEST_F(DailyRewardTest, UnreadableStoredTimesAreReplacedByNowAndReported) {
    PlayerPrefs::SetString("last_entry", "05/05/2026 10:00");
    PlayerPrefs::SetString("next_daily", "tomorrow");
    PlayerPrefs::SetInt("daily_reward", 2);
    // The capture must be in place before the reward is built, as the messages come from its
    // constructor.
    LogCapture log;
    DailyReward daily = Calendar7();
    EXPECT_EQ(PlayerPrefs::GetString("last_entry"), "2026-05-05 10:00:00");
    // The unreadable time becomes now, not now plus 24 hours as on a first start.
    EXPECT_EQ(PlayerPrefs::GetString("next_daily"), "2026-05-05 10:00:00");
    EXPECT_TRUE(log.Has("under \"last_entry\"")) << log.All();
    EXPECT_TRUE(log.Has("under \"next_daily\"")) << log.All();
    EXPECT_EQ(daily.current_day_index(), 2) << "the streak is not lost over an unreadable time";
}

TEST_F(DailyRewardTest, DayIndexOutsideTheCalendarStartsOver) {
    // The valid indexes are 0 to 6, so these are the nearest values outside on either side.
    for (int stored : {7, -1}) {
        PlayerPrefs::SetInt("daily_reward", stored);
        LogCapture log;
        DailyReward daily = Calendar7();
        EXPECT_EQ(daily.current_day_index(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("daily_reward"), 0);
        EXPECT_TRUE(log.Has("under \"daily_reward\"")) << log.All();
        daily.TakeReward(1); // must not read past the calendar
    }
}

TEST_F(DailyRewardTest, ACalendarWithoutDaysGivesNothingAndSaysSo) {
    PlayerPrefs::SetInt("daily_reward", 3);
    LogCapture log;
    DailyReward daily(std::make_shared<ConfDailyRewards>(), *save);
    EXPECT_EQ(daily.current_day_index(), 0);
    // With no days there is nothing to pay and no day to move on to: the index stays 0 whatever
    // the multiplier.
    daily.TakeReward(2);
    EXPECT_EQ(save->Coins(), 0u);
    EXPECT_EQ(daily.current_day_index(), 0);
    EXPECT_TRUE(log.Has("\"@daily_rewards\" has no days")) << log.All();
}

} // namespace
} // namespace game
