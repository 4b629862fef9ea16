/*
 * Reads and writes build the same key from prefix and name, so counters of the same name under
 * different prefixes stay apart in the shared store.
 */
#include "game/services/AttributionPrefsHelper.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

int AttributionPrefsHelper::GetValue(std::string_view name) const {
    const std::string key = PREFS_PREFIX + std::string(name);
    if (!engine::PlayerPrefs::HasKey(key)) {
        engine::PlayerPrefs::SetInt(key, 0);
    }
    return engine::PlayerPrefs::GetInt(key);
}

void AttributionPrefsHelper::SetValue(std::string_view name, int value) const {
    engine::PlayerPrefs::SetInt(PREFS_PREFIX + std::string(name), value);
}

} // namespace game
