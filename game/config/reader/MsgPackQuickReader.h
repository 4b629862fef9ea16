#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {

// How an integer of each type byte lies in the eight bytes from its type byte on (read as
// one big-endian word): skip bits before the value, then the value in the top 64 - keep bits.
struct MsgPackIntegerShape {
    std::uint8_t size = 0; // bytes taken; 0: not an integer of ours
    std::uint8_t skip = 0;
    std::uint8_t keep = 0;
    bool isSigned = false;
};
inline constexpr std::array<MsgPackIntegerShape, 256> MSGPACK_INTEGER_SHAPES = [] {
    std::array<MsgPackIntegerShape, 256> shapes{};
    for (int byte = 0; byte <= 0x7F; ++byte) {
        shapes[byte] = {1, 0, 56, false}; // the type byte is the value
    }
    for (int byte = 0xE0; byte <= 0xFF; ++byte) {
        shapes[byte] = {1, 0, 56, true};
    }
    shapes[0xCC] = {2, 8, 56, false};
    shapes[0xCD] = {3, 8, 48, false};
    shapes[0xCE] = {5, 8, 32, false};
    shapes[0xD0] = {2, 8, 56, true};
    shapes[0xD1] = {3, 8, 48, true};
    shapes[0xD2] = {5, 8, 32, true};
    return shapes;
}();

// Reads record bytes that lie whole in memory, for the shapes our bundle writer gives nearly
// every field: a record as a fixarray of exactly its field count, integers up to 32 bits, Float,
// booleans, ASCII texts as FixRaw or Raw16, lists as FixArray or Array16. It keeps its place in
// two pointers and knows nothing of open arrays, warnings or format errors.
//
// Every read takes exactly what MsgPackDataReader would take for that field and gives the same
// value; anything else (another shape, a text that needs repairing, data cut short) gives false
// with nothing taken by that read, and the record is then read again by the full reader, which
// reports the failure, if there is one, with its code, warning and position.
class MsgPackQuickReader {
public:
    explicit MsgPackQuickReader(std::span<const std::uint8_t> bytes)
        : _begin(bytes.data()), _p(bytes.data()), _end(bytes.data() + bytes.size()) {}

    // Bytes taken so far.
    std::size_t Consumed() const { return std::size_t(_p - _begin); }

    // A fixarray of exactly fields elements (at most 15): the array of a record of that type.
    bool BeginRecord(std::uint32_t fields) {
        if (fields > 15 || _p == _end || *_p != (0x90 | fields)) {
            return false;
        }
        ++_p;
        return true;
    }

    // A FixArray or Array16 whose element count fits the bytes left, as the full reader demands.
    bool BeginList(std::uint32_t& count) {
        if (_p == _end) {
            return false;
        }
        const std::uint8_t byte = *_p;
        std::size_t header = 1;
        if ((byte & 0xF0) == 0x90) {
            count = byte & 0x0F;
        } else if (byte == 0xDC && _end - _p >= 3) {
            count = std::uint32_t(_p[1]) << 8 | _p[2];
            header = 3;
        } else {
            return false;
        }
        if (count > std::size_t(_end - _p) - header) {
            return false;
        }
        _p += header;
        return true;
    }

    bool ReadU32(std::uint32_t& value) {
        std::int64_t number = 0;
        if (!ReadSmallInteger(number)) {
            return false;
        }
        value = std::uint32_t(number);
        return true;
    }
    bool ReadI32(std::int32_t& value) {
        std::int64_t number = 0;
        if (!ReadSmallInteger(number)) {
            return false;
        }
        value = std::int32_t(number);
        return true;
    }
    bool ReadFloat(float& value) {
        if (_end - _p < 5 || *_p != 0xCA) {
            return false;
        }
        value = std::bit_cast<float>(BigEndian32(_p + 1));
        _p += 5;
        return true;
    }
    bool ReadBool(bool& value) {
        if (_p == _end || (*_p & 0xFE) != 0xC2) {
            return false;
        }
        value = *_p == 0xC3;
        ++_p;
        return true;
    }
    // Replaces text with an ASCII FixRaw or Raw16.
    bool ReadString(std::string& text) {
        if (_p == _end) {
            return false;
        }
        const std::uint8_t byte = *_p;
        std::size_t header = 1;
        std::size_t length = 0;
        if ((byte & 0xE0) == 0xA0) {
            length = byte & 0x1F;
        } else if (byte == 0xDA && _end - _p >= 3) {
            length = std::size_t(_p[1]) << 8 | _p[2];
            header = 3;
        } else {
            return false;
        }
        const std::uint8_t* chars = _p + header;
        if (length > std::size_t(_end - chars) || !IsAscii(chars, length, _end)) {
            return false;
        }
        // A text of a new record is empty, and appending to it is cheaper than replacing.
        if (text.empty()) {
            text.append(reinterpret_cast<const char*>(chars), length);
        } else {
            text.assign(reinterpret_cast<const char*>(chars), length);
        }
        _p = chars + length;
        return true;
    }

    // True when none of the size bytes at p has its high bit set; end is where the readable bytes
    // end. Texts of up to 32 bytes with 32 bytes in reach are tested without a branch on their
    // length (text lengths are random to the branch predictor).
    static bool IsAscii(const std::uint8_t* p, std::size_t size, const std::uint8_t* end) {
#if defined(__SSE2__)
        if (size <= 32 && end - p >= 32) {
            const auto* at = reinterpret_cast<const __m128i*>(p);
            const std::uint64_t high =
                std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_loadu_si128(at)))) |
                std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_loadu_si128(at + 1)))) << 16;
            return (high & ((std::uint64_t(1) << size) - 1)) == 0;
        }
#else
        (void)end;
#endif
        return IsAscii(p, size);
    }
    // True when no byte has its high bit set; short texts are tested with two overlapping loads.
    static bool IsAscii(const std::uint8_t* p, std::size_t size) {
        constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;
        if (size >= 8) {
            std::uint64_t any = Load64(p + size - 8);
            for (std::size_t i = 0; i + 8 < size; i += 8) {
                any |= Load64(p + i);
            }
            return (any & HIGH_BITS) == 0;
        }
        if (size >= 4) {
            return ((Load32(p) | Load32(p + size - 4)) & 0x80808080u) == 0;
        }
        if (size == 0) {
            return true;
        }
        return ((p[0] | p[size / 2] | p[size - 1]) & 0x80) == 0;
    }

private:
    // A fixnum, UInt8..UInt32 or Int8..Int32 (not the 64-bit ones), as the 64-bit value of the
    // field the full reader would set: signed for the Int family, unsigned for the UInt family.
    // With eight bytes in reach, without a branch on the type byte: the bytes of ints are
    // random to the branch predictor (a counter, an id, a bit mask), which costs more than the
    // shifts.
    bool ReadSmallInteger(std::int64_t& number) {
        if (_end - _p >= 8) [[likely]] {
            const std::uint8_t byte = *_p;
            const MsgPackIntegerShape shape = MSGPACK_INTEGER_SHAPES[byte];
            if (shape.size == 0) {
                return false;
            }
            // The size again, from the byte itself rather than from the table: the next field
            // waits for the position, and a load takes longer than these few operations. 1 for
            // the fixnums, 2, 3 and 5 for UInt8..UInt32 and Int8..Int32 alike.
            const std::size_t wide = std::int8_t(byte) < -32 ? 1 : 0; // not a fixnum
            const std::size_t size = 1 + (wide << ((unsigned(byte) - 0xCC) & 3));
            std::uint64_t word = 0;
            std::memcpy(&word, _p, 8);
            if constexpr (std::endian::native == std::endian::little) {
                word = __builtin_bswap64(word);
            }
            // The value's bytes are the first ones of the window after the shift left.
            word <<= shape.skip;
            const std::int64_t sign = std::int64_t(word) >> shape.keep;
            const std::int64_t plain = std::int64_t(word >> shape.keep);
            number = shape.isSigned ? sign : plain;
            _p += size;
            return true;
        }
        return ReadSmallIntegerNearEnd(number);
    }
    // The same with the bytes taken one by one.
    bool ReadSmallIntegerNearEnd(std::int64_t& number) {
        if (_p == _end) {
            return false;
        }
        const std::uint8_t byte = *_p;
        if (byte <= 0x7F) {
            number = byte;
            ++_p;
            return true;
        }
        if (byte >= 0xE0) {
            number = std::int8_t(byte);
            ++_p;
            return true;
        }
        const std::ptrdiff_t left = _end - _p;
        switch (byte) {
        case 0xCC:
            if (left < 2) {
                return false;
            }
            number = _p[1];
            _p += 2;
            return true;
        case 0xCD:
            if (left < 3) {
                return false;
            }
            number = std::uint16_t(_p[1] << 8 | _p[2]);
            _p += 3;
            return true;
        case 0xCE:
            if (left < 5) {
                return false;
            }
            number = BigEndian32(_p + 1);
            _p += 5;
            return true;
        case 0xD0:
            if (left < 2) {
                return false;
            }
            number = std::int8_t(_p[1]);
            _p += 2;
            return true;
        case 0xD1:
            if (left < 3) {
                return false;
            }
            number = std::int16_t(std::uint16_t(_p[1] << 8 | _p[2]));
            _p += 3;
            return true;
        case 0xD2:
            if (left < 5) {
                return false;
            }
            number = std::int32_t(BigEndian32(_p + 1));
            _p += 5;
            return true;
        default:
            return false;
        }
    }

    static std::uint32_t BigEndian32(const std::uint8_t* p) {
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               std::uint32_t(p[3]);
    }
    static std::uint64_t Load64(const std::uint8_t* p) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        return word;
    }
    static std::uint32_t Load32(const std::uint8_t* p) {
        std::uint32_t word = 0;
        std::memcpy(&word, p, 4);
        return word;
    }

    const std::uint8_t* _begin;
    const std::uint8_t* _p; // the next byte to take
    const std::uint8_t* _end;
};

} // namespace game
