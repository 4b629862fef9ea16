/*
 * Maps a type tag to a fixed text through one switch; the views returned point at string literals,
 * so they stay valid for the whole run and callers need not copy them.
 */
#include "game/config/reader/TypePrefixes.h"

namespace game {

// The tag's name as warnings show it.
std::string_view TypePrefixName(TypePrefixes type) {
    // There is no default label, so a compiler that checks enum switches can warn when a new
    // enumerator has no case here.
    switch (type) {
    case TypePrefixes::PositiveFixNum:
        return "PositiveFixNum";
    case TypePrefixes::FixMap:
        return "FixMap";
    // Matches the family's tag only: for byte 0x93 the reader stores 0x90 with Length 3, while
    // 0x93 itself cast to the enum would end as "Unknown".
    case TypePrefixes::FixArray:
        return "FixArray";
    case TypePrefixes::FixRaw:
        return "FixRaw";
    case TypePrefixes::Nil:
        return "Nil";
    case TypePrefixes::False:
        return "False";
    case TypePrefixes::True:
        return "True";
    case TypePrefixes::Float:
        return "Float";
    case TypePrefixes::Double:
        return "Double";
    case TypePrefixes::UInt8:
        return "UInt8";
    case TypePrefixes::UInt16:
        return "UInt16";
    case TypePrefixes::UInt32:
        return "UInt32";
    case TypePrefixes::UInt64:
        return "UInt64";
    case TypePrefixes::Int8:
        return "Int8";
    case TypePrefixes::Int16:
        return "Int16";
    case TypePrefixes::Int32:
        return "Int32";
    case TypePrefixes::Int64:
        return "Int64";
    case TypePrefixes::Raw16:
        return "Raw16";
    case TypePrefixes::Raw32:
        return "Raw32";
    case TypePrefixes::Array16:
        return "Array16";
    case TypePrefixes::Array32:
        return "Array32";
    case TypePrefixes::Map16:
        return "Map16";
    case TypePrefixes::Map32:
        return "Map32";
    case TypePrefixes::NegativeFixNum:
        return "NegativeFixNum";
    }
    // Reached by values without an enumerator, such as 0xC1, which the enum's uint8_t base can
    // still hold.
    return "Unknown";
}

} // namespace game
