/*
 * Maps each outcome code to a fixed text through a single switch.
 */
#include "game/config/reader/MetaIoError.h"

namespace game {

// The code's name as error texts show it.
std::string_view MetaIoErrorName(MetaIoError err) {
    switch (err) {
    case MetaIoError::NONE:
        return "NONE";
    case MetaIoError::NO_SPACE_LEFT_IN_ARRAY:
        return "NO_SPACE_LEFT_IN_ARRAY";
    case MetaIoError::HAS_LEFT_SPACE:
        return "HAS_LEFT_SPACE";
    case MetaIoError::ARRAY_STACK_IS_EMPTY:
        return "ARRAY_STACK_IS_EMPTY";
    case MetaIoError::FAIL_READ:
        return "FAIL_READ";
    case MetaIoError::TYPE_DONT_MATCH:
        return "TYPE_DONT_MATCH";
    case MetaIoError::DATA_MISSING:
        return "DATA_MISSING";
    case MetaIoError::GENERIC:
        return "GENERIC";
    }
    // Reached by values without an enumerator, such as 6 cast to the enum; with no default label,
    // compilers can warn about an enumerator left out.
    return "UNKNOWN";
}

} // namespace game
