#pragma once

#include "engine/core/Clock.h"

#include <string>

namespace game {

// Times kept in the preference store as "YYYY-MM-DD HH:MM:SS" in local time.
class StoredTime {
public:
    using TimePoint = engine::Clock::TimePoint;

    // The time under key. A missing key, or a text that cannot be read back, is replaced by the
    // current time and written back; an unreadable text is reported with an error line naming the
    // key, and the game goes on.
    static TimePoint ReadOrNow(const char* key);
    // Stores a time (whole seconds) and gives it back as it was stored.
    static TimePoint Write(const char* key, TimePoint time);
    // The calendar date of a time, comparable: 20260505 for 5 May 2026.
    static int DateNumber(TimePoint time);
};

} // namespace game
