/*
 * Checks the coins earned while the player is away, with the clock moved by hand between building
 * an OfflineEarning and claiming from it. Building it stores the entry time if no readable one is
 * there, and a claim that pays moves that time to now. The pay is the whole hours since entry, at
 * most 24, times 10 coins plus the bonus of the bought buff level.
 */
#include "PersistenceTestSupport.h"

#include "game/catalogue/BuffSettings.h"
#include "game/catalogue/OfflineEarningBuff.h"
#include "game/persistence/OfflineEarning.h"

#include <chrono>

namespace game {
namespace {

using engine::Clock;
using engine::PlayerPrefs;
using std::chrono::hours;
using std::chrono::minutes;
using testing::StoreTest;

// An offline buff of three levels adding 5, 15 and 30 coins an hour.
std::shared_ptr<BuffSettings> OfflineBuffs() {
    // One kind with three levels. The stored level counts from 1, so level 2 picks the second
    // entry, 15 coins.
    std::vector<BuffConfig> kinds(1);
    for (int bonus : {5, 15, 30}) {
        auto level = std::make_shared<OfflineEarningBuff>();
        level->BonusValue = bonus;
        level->Price = bonus * 100;
        kinds[0].Levels.push_back(level);
    }
    return std::make_shared<BuffSettings>(std::move(kinds));
}

TEST_F(StoreTest, OfflineEarningPaysWholeHoursUpToADay) {
    struct Away {
        Clock::Duration time;
        int buffLevel; // 0: never bought
        int coins;
    };
    // Level 2 for two hours pays 2 * (10 + 15) = 50, and level 3 for 30 hours pays 24 * (10 + 30)
    // = 960. The last row sets the clock back three hours, which pays nothing and leaves the entry
    // time as it was.
    const std::vector<Away> cases = {
        {minutes(50), 0, 0}, {hours(1), 0, 10},   {hours(3) + minutes(59), 0, 30},
        {hours(24), 0, 240}, {hours(30), 0, 240}, {hours(2), 2, 50},
        {hours(30), 3, 960}, {hours(5), 1, 75},   {-hours(3), 0, 0},
    };
    Settings::Buffs = OfflineBuffs();
    const Clock::TimePoint start = *Clock::Parse("2026-03-01 08:00:00");
    for (const Away& c : cases) {
        // Clears the entry time and buff level of the row before, so that the constructor stores
        // the start time again.
        PlayerPrefs::DeleteAll();
        if (c.buffLevel > 0) {
            PlayerPrefs::SetInt("OfflineEarningBuff", c.buffLevel);
        }
        Clock::Set(start);
        OfflineEarning offline;
        EXPECT_EQ(PlayerPrefs::GetString("entry_time"), "2026-03-01 08:00:00");
        Clock::Set(start + c.time);
        // Has to be asked before CalculateBonus, which is the claim itself and uses up the hours.
        EXPECT_EQ(offline.HasBonus(), c.coins > 0);
        EXPECT_EQ(offline.CalculateBonus(), c.coins)
            << std::chrono::duration_cast<minutes>(c.time).count() << " min";
        // The offline clock restarts only when something was earned.
        EXPECT_EQ(PlayerPrefs::GetString("entry_time"),
                  Clock::Format(c.coins > 0 ? start + c.time : start));
        EXPECT_EQ(offline.lastEntryTime(), PlayerPrefs::GetString("entry_time"))
            << "a claim moves the start of the next period";
    }
}

TEST_F(StoreTest, OfflineEarningSecondClaimInOneRunPaysOnlyTheNewHours) {
    const Clock::TimePoint start = *Clock::Parse("2026-03-01 08:00:00");
    Clock::Set(start);
    OfflineEarning offline;
    Clock::Set(start + hours(3));
    EXPECT_EQ(offline.CalculateBonus(), 30);
    EXPECT_FALSE(offline.HasBonus()) << "the paid hours are spent";
    EXPECT_EQ(offline.CalculateBonus(), 0);
    // Two hours and ten minutes after the claim at 11:00: two hours are paid, the ten minutes are
    // dropped, and the limit is then 24 hours from 13:10.
    Clock::Set(start + hours(5) + minutes(10));
    EXPECT_EQ(offline.CalculateBonus(), 20) << "only the two hours since the claim";
    EXPECT_EQ(Clock::Format(offline.GetMaxBonusDate()), "2026-03-02 13:10:00");
}

TEST_F(StoreTest, OfflineEarningKeepsTheStoredEntryAcrossRuns) {
    PlayerPrefs::SetString("entry_time", "2026-03-01 08:00:00");
    Clock::Set(*Clock::Parse("2026-03-01 12:30:00"));
    OfflineEarning offline;
    EXPECT_EQ(Clock::Format(offline.GetMaxBonusDate()), "2026-03-02 08:00:00");
    // Four and a half hours away count as four.
    EXPECT_EQ(offline.CalculateBonus(), 40);
    EXPECT_EQ(Clock::Format(offline.GetMaxBonusDate()), "2026-03-02 12:30:00")
        << "the claim started the next period";

    // A text that is no time is replaced by now, so nothing has been earned yet.
    PlayerPrefs::SetString("entry_time", "not a time");
    OfflineEarning damaged;
    EXPECT_EQ(PlayerPrefs::GetString("entry_time"), "2026-03-01 12:30:00");
    EXPECT_FALSE(damaged.HasBonus());
}

} // namespace
} // namespace game
