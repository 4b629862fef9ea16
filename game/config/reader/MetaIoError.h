#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The outcome of one read or write of configuration record data. The reader produces NONE,
// FAIL_READ, TYPE_DONT_MATCH and DATA_MISSING; the codes 1 to 3 belong to the writing side.
enum class MetaIoError : std::int32_t {
    NONE = 0,
    NO_SPACE_LEFT_IN_ARRAY = 1, // more elements written than the open array announced
    HAS_LEFT_SPACE = 2,         // the open array was closed with fewer elements than announced
    ARRAY_STACK_IS_EMPTY = 3,   // a container operation without an open container
    FAIL_READ = 4,              // no object could be read (end of data)
    TYPE_DONT_MATCH = 5,        // the object read has another type than asked for
    DATA_MISSING = 7,           // the open array has no elements left
    GENERIC = 10,               // any other failure
};

// The code's name as written in error texts, e.g. "DATA_MISSING"; "UNKNOWN" for other values.
std::string_view MetaIoErrorName(MetaIoError err);

} // namespace game
