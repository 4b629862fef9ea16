/*
 * Keeps times as text in the preference store, where a failed read falls back on storing the
 * current time.
 */
#include "game/persistence/StoredTime.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/util/Log.h"

namespace game {

using engine::Clock;
using engine::PlayerPrefs;

StoredTime::TimePoint StoredTime::ReadOrNow(const char* key) {
    if (PlayerPrefs::HasKey(key)) {
        const std::string text = PlayerPrefs::GetString(key);
        if (auto time = Clock::Parse(text)) {
            return *time;
        }
        Log::Error(std::string("Cannot read the stored time \"") + text + "\" under \"" + key +
                   "\"; using the current time");
    }
    // Reached for a missing key and for an unreadable text alike, so a bad text is overwritten.
    return Write(key, Clock::Now());
}

StoredTime::TimePoint StoredTime::Write(const char* key, TimePoint time) {
    const std::string text = Clock::Format(time);
    PlayerPrefs::SetString(key, text);
    // The text keeps whole seconds: the value read back later is the one to go on with.
    return Clock::Parse(text).value_or(time);
}

int StoredTime::DateNumber(TimePoint time) {
    const engine::LocalDateTime local = Clock::ToLocal(time);
    // Year, month and day take separate decimal places, so a later date is a larger number:
    // 20251231, then 20260101. Differences between two numbers are not day counts.
    return local.year * 10000 + local.month * 100 + local.day;
}

} // namespace game
