#pragma once

#include "engine/core/Clock.h"
#include "game/persistence/Save.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class ConfDailyRewards;

// The calendar of daily gifts: one gift a day in a fixed cycle of days from "@daily_rewards",
// coins or an item, with a streak that is lost when the player misses the day on which the next
// gift became available.
class DailyReward {
public:
    static constexpr const char* LAST_ENTRY_TIME_KEY = "last_entry";
    static constexpr const char* NEXT_REWARD_TIME_KEY = "next_daily";
    static constexpr const char* DAY_INDEX_KEY = "daily_reward";
    // 1 while day 0 was reached by claiming the last day of the cycle: that day 0 waits its day
    // like any other, unlike the day 0 of a first start or of a lost streak.
    static constexpr const char* CYCLE_WRAPPED_KEY = "daily_wrapped";

    using TimePoint = engine::Clock::TimePoint;
    // The catalogue entry with an instance id, or null when the catalogue has none.
    using ItemLookup = std::function<Save::Item(int instanceId)>;

    // Reads (or first stores) the last entry and the day index, and resets the calendar when the
    // streak is lost.
    DailyReward(std::shared_ptr<const ConfDailyRewards> rewards, Save& save, ItemLookup items = {});

    int current_day_index() const { return _dayIndex; }
    const std::string& lastEntryTime() const { return _lastEntryTime; }
    const ConfDailyRewards& daily_rewards() const { return *_dailyRewards; }

    // "next_daily", stored first as now + 24 h when missing.
    TimePoint GetNextRewardDate();
    // The next gift is due, or the calendar is at its first day on a first start or after a
    // lost streak.
    bool HasRewardNotReceived();
    // The first item of the day that the player does not own; -1 for none (the day gives coins).
    int GetItemForTheDay(int day) const;

    void TakeReward(int coinsMultiplier); // GetReward, then IncReward
    // Gives the day's gift (coins times the multiplier, or its item) and starts the next 24 h.
    void GetReward(int coinsMultiplier);
    // Moves to the next day of the cycle, back to day 0 after the last.
    void IncReward();

private:
    bool StreakIsLost();
    void ResetReward();
    int DaysCount() const;

    std::shared_ptr<const ConfDailyRewards> _dailyRewards;
    Save& _save;
    ItemLookup _items;
    int _dayIndex = 0;
    std::string _lastEntryTime; // date-time text of the last claim, or of the first start
};

} // namespace game
