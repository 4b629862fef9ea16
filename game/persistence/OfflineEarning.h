#pragma once

#include "engine/core/Clock.h"

#include <string>

namespace game {

// Coins for the whole hours the player was away: 10 an hour, or the offline buff's value + 10,
// for at most 24 hours.
class OfflineEarning {
public:
    static constexpr const char* TIME_KEY = "entry_time";
    static constexpr int EARNING_BONUS = 10; // coins per offline hour without the offline buff
    static constexpr int MAX_HOURS = 24;

    using TimePoint = engine::Clock::TimePoint;

    OfflineEarning(); // reads (or first stores) the entry time

    bool HasBonus() const; // at least one whole hour away
    // The coins earned since the entry time; restarts the offline clock (in the store and here)
    // when there are any.
    int CalculateBonus();
    TimePoint GetMaxBonusDate() const;
    // Coins an hour away: EARNING_BONUS, plus the bought offline level's value.
    static int Rate(); // the entry time + 24 h: the bonus stops growing there
    const std::string& lastEntryTime() const { return _lastEntryTime; }

private:
    long long WholeHoursAway() const;

    std::string _lastEntryTime; // the start of the offline period: read at start, moved by a claim
    TimePoint _lastEntry;
};

} // namespace game
