#include "engine/core/Reflect.h"

namespace engine {

// Linear search: enums of designer fields have a handful of values.
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> names, std::string_view name) {
    for (const EnumEntry& entry : names) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// The first entry carrying the value (aliases share a value; the first name is canonical).
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> names, std::int64_t value) {
    for (const EnumEntry& entry : names) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace engine
