#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The type tag of one MessagePack object. A fixed-size family (fixnums, fixraw, fixarray,
// fixmap) is tagged by its first byte.
enum class TypePrefixes : std::uint8_t {
    PositiveFixNum = 0x00, // 0x00-0x7F
    FixMap = 0x80,         // 0x80-0x8F
    FixArray = 0x90,       // 0x90-0x9F
    FixRaw = 0xA0,         // 0xA0-0xBF
    Nil = 0xC0,
    False = 0xC2,
    True = 0xC3,
    Float = 0xCA,
    Double = 0xCB,
    UInt8 = 0xCC,
    UInt16 = 0xCD,
    UInt32 = 0xCE,
    UInt64 = 0xCF,
    Int8 = 0xD0,
    Int16 = 0xD1,
    Int32 = 0xD2,
    Int64 = 0xD3,
    Raw16 = 0xDA,
    Raw32 = 0xDB,
    Array16 = 0xDC,
    Array32 = 0xDD,
    Map16 = 0xDE,
    Map32 = 0xDF,
    NegativeFixNum = 0xE0, // 0xE0-0xFF
};

// The tag's name as in warnings ("Nil", "FixArray", ...).
std::string_view TypePrefixName(TypePrefixes type);

} // namespace game
