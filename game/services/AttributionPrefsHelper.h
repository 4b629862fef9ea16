#pragma once

#include <string>
#include <string_view>

namespace game {

// Lifetime counters kept in the preference store as ints under PREFS_PREFIX + counter name.
class AttributionPrefsHelper {
public:
    explicit AttributionPrefsHelper(std::string prefix = {}) : PREFS_PREFIX(std::move(prefix)) {}
    virtual ~AttributionPrefsHelper() = default;

    // The stored count; a counter never stored is stored as 0 first.
    int GetValue(std::string_view name) const;
    void SetValue(std::string_view name, int value) const;

    const std::string PREFS_PREFIX; // the counter class's name and a colon; empty for the base
};

} // namespace game
