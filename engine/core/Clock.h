#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// A calendar reading of the wall clock in the local time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..60
    int millisecond = 0; // 0..999
    int dayOfWeek = 4;   // 0 = Sunday
    int dayOfYear = 0;   // 0..365
};

// The one wall clock of the game. Everything that reads "now" (log lines, daily rewards,
// offline earnings, notifications, analytics) goes through it, so that tests can set the time.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    static TimePoint Now();          // the set time, or the system time when none is set
    static void Set(TimePoint t);    // freezes the clock at t until Advance, Set or Reset
    static void Advance(Duration d); // moves a set clock on; sets it first when it runs free
    static void Reset();             // back to the system time
    static bool IsSet();             // a test has frozen the clock

    static LocalDateTime ToLocal(TimePoint t);
    static TimePoint FromLocal(const LocalDateTime& local); // the day of week and year are ignored
    static LocalDateTime NowLocal() { return ToLocal(Now()); }

    // "YYYY-MM-DD HH:MM:SS" in local time, the form stored wherever a time is kept as text.
    static std::string Format(TimePoint t);
    // The time of such a text; nothing for another form, a date that does not exist or a year
    // outside MIN_YEAR..MAX_YEAR, which a time point cannot hold.
    static std::optional<TimePoint> Parse(const std::string& text);
    static constexpr int MIN_YEAR = 1900;
    static constexpr int MAX_YEAR = 2200;
};

} // namespace engine
