#pragma once

#include <cstdint>

namespace game {

// Options of a whole record read or write.
enum class MetaSyncContextOpts : std::uint32_t {
    NONE = 0,
    USE_MASK = 1, // nested records announce getWritableFieldsCount() elements when written
};

// Options of one field, passed to each Meta::Sync call.
enum class MetaSyncFieldOpts : std::uint32_t {
    NONE = 0,
    SKIP_NOT_IN_MASK = 1, // the field is neither read nor written and takes no element
    SKIP_OPTIONAL = 2,    // a failed read is a warning; the field keeps its value
};

constexpr MetaSyncFieldOpts operator|(MetaSyncFieldOpts a, MetaSyncFieldOpts b) {
    return MetaSyncFieldOpts(std::uint32_t(a) | std::uint32_t(b));
}

constexpr bool HasFlag(MetaSyncFieldOpts opts, MetaSyncFieldOpts flag) {
    return (std::uint32_t(opts) & std::uint32_t(flag)) != 0;
}

constexpr bool HasFlag(MetaSyncContextOpts opts, MetaSyncContextOpts flag) {
    return (std::uint32_t(opts) & std::uint32_t(flag)) != 0;
}

} // namespace game
