/*
 * Pays coins for the whole hours since a stored time, up to a cap. The constructor loads that
 * time, and a paying CalculateBonus moves it to now, so HasBonus turns false until another hour
 * has passed.
 */
#include "game/persistence/OfflineEarning.h"

#include "game/catalogue/BuffSettings.h"
#include "game/catalogue/OfflineEarningBuff.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/persistence/StoredTime.h"

#include <algorithm>
#include <chrono>

namespace game {

using engine::Clock;

OfflineEarning::OfflineEarning() {
    _lastEntry = StoredTime::ReadOrNow(TIME_KEY);
    _lastEntryTime = Clock::Format(_lastEntry);
}

long long OfflineEarning::WholeHoursAway() const {
    return std::chrono::floor<std::chrono::hours>(Clock::Now() - _lastEntry).count();
}

bool OfflineEarning::HasBonus() const {
    return WholeHoursAway() >= 1;
}

int OfflineEarning::CalculateBonus() {
    const long long hours = WholeHoursAway();
    // Also taken when the clock was set back, as floor makes the count negative; the stored start
    // then stays.
    if (hours <= 0) {
        return 0;
    }
    // The paid hours are spent: the next period starts now, also for a second claim in this run.
    _lastEntry = StoredTime::Write(TIME_KEY, Clock::Now());
    _lastEntryTime = Clock::Format(_lastEntry);
    // At a rate of 10, 30 hours pay 240; hours past the cap and part hours are not carried over.
    return Rate() * int(std::clamp<long long>(hours, 1, MAX_HOURS));
}

int OfflineEarning::Rate() {
    const OfflineEarningBuff* buff = nullptr;
    if (Settings::Buffs && Save::TryGetBuff(*Settings::Buffs, buff)) {
        return buff->BonusValue + EARNING_BONUS;
    }
    return EARNING_BONUS;
}

OfflineEarning::TimePoint OfflineEarning::GetMaxBonusDate() const {
    return _lastEntry + std::chrono::hours(MAX_HOURS);
}

} // namespace game
