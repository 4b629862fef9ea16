/*
 * Keeps a place in a repeating calendar of gifts and the time the next gift falls due, both stored
 * so that they outlive the run. Construction restores that state and drops a lost streak. From
 * then on HasRewardNotReceived tells whether a claim is open, and TakeReward pays the gift and
 * moves to the next day. The claim methods do not test the due time themselves; that is left to
 * the caller.
 */
#include "game/persistence/DailyReward.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/persistence/StoredTime.h"
#include "game/util/Log.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

using engine::Clock;
using engine::PlayerPrefs;

namespace {
constexpr auto DAY = std::chrono::hours(24);
}

DailyReward::DailyReward(std::shared_ptr<const ConfDailyRewards> rewards, Save& save,
                         ItemLookup items)
    : _dailyRewards(std::move(rewards)), _save(save), _items(std::move(items)) {
    if (!_dailyRewards) {
        throw std::invalid_argument(
            "the daily reward calendar needs the record \"@daily_rewards\"");
    }
    _lastEntryTime = Clock::Format(StoredTime::ReadOrNow(LAST_ENTRY_TIME_KEY));
    if (!PlayerPrefs::HasKey(DAY_INDEX_KEY)) {
        PlayerPrefs::SetInt(DAY_INDEX_KEY, 0);
    }
    _dayIndex = PlayerPrefs::GetInt(DAY_INDEX_KEY, 0);
    // The bound is at least 1, so index 0 is accepted even when the calendar has no days.
    if (_dayIndex < 0 || _dayIndex >= std::max(1, DaysCount())) {
        // The calendar got shorter (or the value was damaged): start the cycle again.
        Log::Error("The stored day " + std::to_string(_dayIndex) + " under \"" + DAY_INDEX_KEY +
                   "\" is outside the calendar of " + std::to_string(DaysCount()) +
                   " days; starting at day 0");
        _dayIndex = 0;
        PlayerPrefs::SetInt(DAY_INDEX_KEY, 0);
    }
    if (StreakIsLost()) {
        ResetReward();
    }
}

int DailyReward::DaysCount() const {
    return int(_dailyRewards->items.size());
}

DailyReward::TimePoint DailyReward::GetNextRewardDate() {
    if (!PlayerPrefs::HasKey(NEXT_REWARD_TIME_KEY)) {
        return StoredTime::Write(NEXT_REWARD_TIME_KEY, Clock::Now() + DAY);
    }
    return StoredTime::ReadOrNow(NEXT_REWARD_TIME_KEY);
}

// Dates are compared, not times: a claim on Monday at 23:00 makes the next gift due on Tuesday at
// 23:00, and the streak holds until Tuesday is over. With no due time stored, GetNextRewardDate
// writes now + 24 h first, so a first start does not count as lost.
bool DailyReward::StreakIsLost() {
    return StoredTime::DateNumber(Clock::Now()) > StoredTime::DateNumber(GetNextRewardDate());
}

void DailyReward::ResetReward() {
    _dayIndex = 0;
    PlayerPrefs::SetInt(DAY_INDEX_KEY, 0);
    PlayerPrefs::SetInt(CYCLE_WRAPPED_KEY, 0);
    const TimePoint now = StoredTime::Write(LAST_ENTRY_TIME_KEY, Clock::Now());
    _lastEntryTime = Clock::Format(now);
    StoredTime::Write(NEXT_REWARD_TIME_KEY, Clock::Now() + DAY);
}

bool DailyReward::HasRewardNotReceived() {
    // A reset puts the due time 24 h ahead, so the time test alone would lock day 0; the cleared
    // wrap flag opens it at once.
    const bool freshCycle = _dayIndex == 0 && PlayerPrefs::GetInt(CYCLE_WRAPPED_KEY, 0) == 0;
    return Clock::Now() >= GetNextRewardDate() || freshCycle;
}

int DailyReward::GetItemForTheDay(int day) const {
    if (day < 0 || day >= DaysCount()) {
        return -1;
    }
    // The record's order decides: with items 4, 7 and 9 listed and 4 owned, the result is 7.
    for (std::int32_t id : _dailyRewards->items[std::size_t(day)].items) {
        if (!_save.HaveItem(id)) {
            return id;
        }
    }
    return -1;
}

void DailyReward::TakeReward(int coinsMultiplier) {
    // Paying comes first because GetReward reads the index that IncReward moves.
    GetReward(coinsMultiplier);
    IncReward();
}

void DailyReward::GetReward(int coinsMultiplier) {
    if (DaysCount() == 0) {
        Log::Error("The daily reward calendar \"@daily_rewards\" has no days; no gift given");
        return;
    }
    const auto& day = _dailyRewards->items[std::size_t(_dayIndex)];
    const int id = GetItemForTheDay(_dayIndex);
    Save::Item item = id >= 0 && _items ? _items(id) : nullptr;
    if (id >= 0 && !item) {
        // The record names an item the catalogue lacks: the day's coins stand in for it.
        Log::Error("The daily gift of day " + std::to_string(_dayIndex) + " names item " +
                   std::to_string(id) + ", which is not in the item catalogue; giving its coins");
    }
    if (item) {
        _save.AddItem(std::move(item));
    } else {
        // The fraction goes before multiplying: a value of 12.7 tripled gives 36, not 38. Working
        // in double lets the clamp catch a product beyond the range of int.
        const double coins = double(coinsMultiplier) * std::trunc(double(day.value));
        _save.ChangeCoinsAmount(int(std::clamp<double>(coins, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max())));
    }
    _save.Update();
    _lastEntryTime = Clock::Format(StoredTime::Write(LAST_ENTRY_TIME_KEY, Clock::Now()));
    // Counted from the claim, not from the previous due time, so a late claim moves the following
    // ones later too.
    StoredTime::Write(NEXT_REWARD_TIME_KEY, Clock::Now() + DAY);
}

void DailyReward::IncReward() {
    // With 7 days, index 6 wraps to 0 and sets the flag, while index 5 moves to 6 and clears it.
    const bool wraps = _dayIndex + 1 >= DaysCount();
    _dayIndex = wraps ? 0 : _dayIndex + 1;
    PlayerPrefs::SetInt(DAY_INDEX_KEY, _dayIndex);
    PlayerPrefs::SetInt(CYCLE_WRAPPED_KEY, wraps ? 1 : 0);
}

} // namespace game
