#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
std::mutex clockMutex;
std::optional<Clock::TimePoint> setTime;
} // namespace

// Returns the frozen time when a test set one, else the system clock.
Clock::TimePoint Clock::Now() {
    std::lock_guard lock(clockMutex);
    return setTime ? *setTime : std::chrono::system_clock::now();
}

// Freezes the clock at t.
void Clock::Set(TimePoint t) {
    std::lock_guard lock(clockMutex);
    setTime = t;
}

// Moves the frozen clock on by d, freezing it at the current time first if needed.
void Clock::Advance(Duration d) {
    std::lock_guard lock(clockMutex);
    if (!setTime) {
        setTime = std::chrono::system_clock::now();
    }
    *setTime += d;
}

// Lets the clock run with the system time again.
void Clock::Reset() {
    std::lock_guard lock(clockMutex);
    setTime.reset();
}

// Tells whether the clock is frozen by a test.
bool Clock::IsSet() {
    std::lock_guard lock(clockMutex);
    return setTime.has_value();
}

// Breaks a time point into its local calendar fields.
LocalDateTime Clock::ToLocal(TimePoint t) {
    using namespace std::chrono;
    const auto since = t.time_since_epoch();
    auto secs = duration_cast<seconds>(since);
    auto ms = duration_cast<milliseconds>(since - secs).count();
    if (ms < 0) {
        ms += 1000;
        secs -= seconds(1);
    }
    std::time_t tt = static_cast<std::time_t>(secs.count());
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = static_cast<int>(ms);
    out.dayOfWeek = tm.tm_wday;
    out.dayOfYear = tm.tm_yday;
    return out;
}

// Builds a time point from local calendar fields; out-of-range fields roll over as mktime does.
Clock::TimePoint Clock::FromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(tt) +
           std::chrono::milliseconds(local.millisecond);
}

// Writes t as "YYYY-MM-DD HH:MM:SS" in local time.
std::string Clock::Format(TimePoint t) {
    const LocalDateTime l = ToLocal(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", l.year, l.month, l.day, l.hour,
                  l.minute, l.second);
    return buf;
}

// Reads "YYYY-MM-DD HH:MM:SS" in local time; anything else, or a date that does not exist, gives
// nothing.
std::optional<Clock::TimePoint> Clock::Parse(const std::string& text) {
    LocalDateTime l;
    char tail = 0;
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &l.year, &l.month, &l.day, &l.hour,
                    &l.minute, &l.second, &tail) != 6) {
        return std::nullopt;
    }
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    if (l.month < 1 || l.month > 12 || l.day < 1 || l.day > 31 || l.hour > 23 || l.minute > 59 ||
        l.second > 59 || l.hour < 0 || l.minute < 0 || l.second < 0) {
        return std::nullopt;
    }
    // A time point counts nanoseconds in 64 bits, about 292 years either side of 1970: a stored
    // year past that (a damaged or edited store) would overflow it.
    if (l.year < MIN_YEAR || l.year > MAX_YEAR) {
        return std::nullopt;
    }
    const TimePoint t = FromLocal(l);
    const LocalDateTime back = ToLocal(t);
    if (back.year != l.year || back.month != l.month || back.day != l.day) {
        return std::nullopt; // e.g. 2026-02-30
    }
    return t;
}

} // namespace engine
