#pragma once

#include "game/config/reader/ByteStream.h"
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/TypePrefixes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace game {

// Reads one MessagePack object header, with its scalar payload, at a time. The encoding is the
// first published one: only the raw family carries bytes, and raws are UTF-8 text.
//
// After a successful Read() the fields that belong to the object's type are set; the others keep
// the values of earlier objects. A malformed object raises MsgPackFormatError.
//
// Over a MemoryStream (every record the container decodes) the bytes are read where they lie,
// without a virtual call per byte; the stream's position is kept up to date after every object,
// so both kinds of stream behave alike to anyone who looks at it.
class MsgPackReader {
public:
    explicit MsgPackReader(ByteStream& stream)
        : _stream(&stream), _memory(dynamic_cast<MemoryStream*>(&stream)) {}

    // Reads the next object header and its scalar payload; false at the end of the data. A raw's
    // bytes are left in the stream for ReadValueRaw or ReadRawString.
    bool Read() {
        // Objects that lie whole in memory are taken here, everything else (another stream, the
        // end of the data, a cut-short payload, an undefined type byte) by ReadAny.
        if (_memory != nullptr) {
            const std::uint64_t position = _memory->Position();
            const std::span<const std::uint8_t> data = _memory->Data();
            if (position < data.size()) {
                const std::uint8_t* p = data.data() + position;
                const std::uint8_t byte = *p;
                if (byte <= 0x7F) {
                    _memory->SetPosition(position + 1);
                    Type = TypePrefixes::PositiveFixNum;
                    ValueSigned = byte;
                    ValueUnsigned = byte;
                    return true;
                }
                if (byte >= 0xE0) {
                    _memory->SetPosition(position + 1);
                    Type = TypePrefixes::NegativeFixNum;
                    ValueSigned = std::int32_t(std::uint32_t(byte) | 0xFFFFFFE0u);
                    return true;
                }
                if (byte >= 0x90 && byte <= 0xBF) {
                    _memory->SetPosition(position + 1);
                    if (byte >= 0xA0) {
                        Type = TypePrefixes::FixRaw;
                        Length = byte & 0x1F;
                    } else {
                        Type = TypePrefixes::FixArray;
                        Length = byte & 0x0F;
                    }
                    return true;
                }
                if (byte == 0xC2 || byte == 0xC3) {
                    _memory->SetPosition(position + 1);
                    Type = TypePrefixes(byte);
                    ValueBoolean = byte == 0xC3;
                    return true;
                }
                if (byte >= 0xCA && byte <= 0xD2) {
                    const std::size_t size = PAYLOAD_SIZE[byte - 0xCA];
                    if (data.size() - position > size) {
                        _memory->SetPosition(position + 1 + size);
                        TakeNumber(byte, p + 1);
                        return true;
                    }
                }
            }
        }
        return ReadAny();
    }

    // The shapes nearly every field of ours has, read as Read() reads them (Type, the value and
    // the position are set alike) when they lie whole in memory. Each gives false, having read
    // and changed nothing, for anything else, which the caller then hands to Read(); so the
    // typed reads look at the type byte once instead of after Read() has sorted it.

    // A fixnum, UInt8..UInt32 or Int8..Int32, given in number as the 64-bit value of its type's
    // field (ValueSigned or ValueUnsigned, set as Read() sets them).
    bool ReadSmallInteger(std::int64_t& number) {
        if (_memory == nullptr) {
            return false;
        }
        const std::uint64_t position = _memory->Position();
        const std::span<const std::uint8_t> data = _memory->Data();
        if (position >= data.size()) {
            return false;
        }
        const std::uint8_t* p = data.data() + position;
        const std::uint8_t byte = p[0];
        if (byte <= 0x7F) {
            _memory->SetPosition(position + 1);
            Type = TypePrefixes::PositiveFixNum;
            ValueSigned = byte;
            ValueUnsigned = byte;
            number = byte;
            return true;
        }
        if (byte >= 0xE0) {
            _memory->SetPosition(position + 1);
            Type = TypePrefixes::NegativeFixNum;
            ValueSigned = std::int32_t(std::uint32_t(byte) | 0xFFFFFFE0u);
            number = ValueSigned;
            return true;
        }
        // UInt8..UInt32 (0xCC..0xCE) and Int8..Int32 (0xD0..0xD2); not UInt64 (0xCF).
        if (byte >= 0xCC && byte <= 0xD2 && byte != 0xCF) {
            const std::size_t size = PAYLOAD_SIZE[byte - 0xCA];
            if (data.size() - position > size) {
                _memory->SetPosition(position + 1 + size);
                TakeNumber(byte, p + 1);
                number = byte >= 0xD0 ? std::int64_t(ValueSigned) : std::int64_t(ValueUnsigned);
                return true;
            }
        }
        return false;
    }
    // A fixarray: Length holds its element count.
    bool ReadFixArray() {
        if (_memory == nullptr) {
            return false;
        }
        const std::uint64_t position = _memory->Position();
        const std::span<const std::uint8_t> data = _memory->Data();
        if (position >= data.size() || (data[position] & 0xF0) != 0x90) {
            return false;
        }
        _memory->SetPosition(position + 1);
        Type = TypePrefixes::FixArray;
        Length = data[position] & 0x0F;
        return true;
    }
    // A Float: ValueFloat holds it.
    bool ReadFloat32() {
        if (_memory == nullptr) {
            return false;
        }
        const std::uint64_t position = _memory->Position();
        const std::span<const std::uint8_t> data = _memory->Data();
        if (position >= data.size() || data[position] != 0xCA || data.size() - position <= 4) {
            return false;
        }
        const std::uint8_t* p = data.data() + position + 1;
        _memory->SetPosition(position + 5);
        Type = TypePrefixes::Float;
        ValueFloat = std::bit_cast<float>(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]));
        return true;
    }
    // A fixraw of ASCII text, whole in memory, decoded into text as ReadRawString does.
    bool ReadAsciiFixRaw(std::string& text) {
        if (_memory == nullptr) {
            return false;
        }
        const std::uint64_t position = _memory->Position();
        const std::span<const std::uint8_t> data = _memory->Data();
        if (position >= data.size() || (data[position] & 0xE0) != 0xA0) {
            return false;
        }
        const std::uint32_t length = data[position] & 0x1F;
        const std::uint8_t* p = data.data() + position + 1;
        if (data.size() - position - 1 < length || !IsAscii(p, length)) {
            return false;
        }
        _memory->SetPosition(position + 1 + length);
        Type = TypePrefixes::FixRaw;
        Length = length;
        if (text.empty()) {
            text.append(reinterpret_cast<const char*>(p), length);
        } else {
            text.assign(reinterpret_cast<const char*>(p), length);
        }
        return true;
    }

    // A fixnum or Int8..Int32: ValueSigned holds it.
    bool IsSigned() const {
        return Type == TypePrefixes::PositiveFixNum || Type == TypePrefixes::NegativeFixNum ||
               (Type >= TypePrefixes::Int8 && Type <= TypePrefixes::Int32);
    }
    // A positive fixnum or UInt8..UInt32: ValueUnsigned holds it.
    bool IsUnsigned() const {
        return Type == TypePrefixes::PositiveFixNum ||
               (Type >= TypePrefixes::UInt8 && Type <= TypePrefixes::UInt32);
    }
    bool IsBoolean() const { return Type == TypePrefixes::False || Type == TypePrefixes::True; }
    bool IsRaw() const {
        return Type == TypePrefixes::FixRaw || Type == TypePrefixes::Raw16 ||
               Type == TypePrefixes::Raw32;
    }
    bool IsArray() const {
        return Type == TypePrefixes::FixArray || Type == TypePrefixes::Array16 ||
               Type == TypePrefixes::Array32;
    }
    bool IsMap() const {
        return Type == TypePrefixes::FixMap || Type == TypePrefixes::Map16 ||
               Type == TypePrefixes::Map32;
    }

    // Reads up to count raw bytes into buffer from offset on (bounded by the buffer); returns how
    // many were read.
    int ReadValueRaw(std::span<std::uint8_t> buffer, std::size_t offset, std::size_t count);
    // Reads the Length bytes of the raw just read and decodes them as UTF-8; invalid sequences
    // become U+FFFD. Raises MsgPackFormatError when the stream holds fewer bytes.
    std::string ReadRawString();
    // The same into text, replacing what it held; text is left as it was when the stream holds
    // fewer bytes (and MsgPackFormatError raised).
    void ReadRawString(std::string& text) {
        // ASCII text in memory, nearly every text of ours, is copied straight from the record.
        const std::uint64_t position = _memory != nullptr ? _memory->Position() : 0;
        if (_memory != nullptr && position <= _memory->Length() &&
            Length <= _memory->Length() - position) {
            const std::uint8_t* p = _memory->Data().data() + position;
            if (IsAscii(p, Length)) {
                text.assign(reinterpret_cast<const char*>(p), Length);
                _memory->SetPosition(position + Length);
                return;
            }
        }
        ReadAnyRawString(text);
    }

    // Bytes between the stream's position and its end.
    std::uint64_t Remaining() const {
        if (_memory != nullptr) {
            const std::uint64_t position = _memory->Position();
            const std::uint64_t length = _memory->Length();
            return position >= length ? 0 : length - position;
        }
        return _stream->Remaining();
    }
    // Moves the position count bytes on, past the end if need be (a skipped raw).
    void Skip(std::uint64_t count) {
        if (_memory != nullptr) {
            _memory->SetPosition(_memory->Position() + count);
        } else {
            _stream->SetPosition(_stream->Position() + count);
        }
    }

    ByteStream& stream() const { return *_stream; }

    // True when no byte has its high bit set. Short texts, nearly all of ours, are tested with two
    // overlapping loads instead of a loop whose end the processor would guess wrong.
    static bool IsAscii(const std::uint8_t* p, std::size_t size) {
        constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;
        const auto load64 = [](const std::uint8_t* at) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, 8);
            return word;
        };
        const auto load32 = [](const std::uint8_t* at) {
            std::uint32_t word = 0;
            std::memcpy(&word, at, 4);
            return word;
        };
        if (size > 16) {
            std::uint64_t any = load64(p + size - 8);
            for (std::size_t i = 0; i + 8 <= size; i += 8) {
                any |= load64(p + i);
            }
            return (any & HIGH_BITS) == 0;
        }
        if (size >= 8) {
            return ((load64(p) | load64(p + size - 8)) & HIGH_BITS) == 0;
        }
        if (size >= 4) {
            return ((load32(p) | load32(p + size - 4)) & 0x80808080u) == 0;
        }
        if (size == 0) {
            return true;
        }
        return ((p[0] | p[size / 2] | p[size - 1]) & 0x80) == 0;
    }

    TypePrefixes Type = TypePrefixes::Nil;
    bool ValueBoolean = false;
    std::uint32_t Length = 0; // raws: bytes; arrays: elements; maps: pairs
    std::uint32_t ValueUnsigned = 0;
    std::uint64_t ValueUnsigned64 = 0;
    std::int32_t ValueSigned = 0;
    std::int64_t ValueSigned64 = 0;
    float ValueFloat = 0.0f;
    double ValueDouble = 0.0;

private:
    // Payload bytes of Float, Double, UInt8..UInt64, Int8..Int32 (0xCA..0xD2).
    static constexpr std::uint8_t PAYLOAD_SIZE[9] = {4, 8, 1, 2, 4, 8, 1, 2, 4};

    // Sets the value of a number of type byte (0xCA..0xD2) from its whole big-endian payload.
    void TakeNumber(std::uint8_t byte, const std::uint8_t* payload) {
        const auto be16 = [&] { return std::uint16_t(payload[0] << 8 | payload[1]); };
        const auto be32 = [&] {
            return std::uint32_t(payload[0]) << 24 | std::uint32_t(payload[1]) << 16 |
                   std::uint32_t(payload[2]) << 8 | std::uint32_t(payload[3]);
        };
        const auto be64 = [&] {
            return std::uint64_t(be32()) << 32 |
                   (std::uint32_t(payload[4]) << 24 | std::uint32_t(payload[5]) << 16 |
                    std::uint32_t(payload[6]) << 8 | std::uint32_t(payload[7]));
        };
        Type = TypePrefixes(byte);
        switch (Type) {
        case TypePrefixes::Float:
            ValueFloat = std::bit_cast<float>(be32());
            break;
        case TypePrefixes::Double:
            ValueDouble = std::bit_cast<double>(be64());
            break;
        case TypePrefixes::UInt8:
            ValueUnsigned = payload[0];
            break;
        case TypePrefixes::UInt16:
            ValueUnsigned = be16();
            break;
        case TypePrefixes::UInt32:
            ValueUnsigned = be32();
            break;
        case TypePrefixes::UInt64:
            ValueUnsigned64 = be64();
            break;
        case TypePrefixes::Int8:
            ValueSigned = std::int8_t(payload[0]);
            break;
        case TypePrefixes::Int16:
            ValueSigned = std::int16_t(be16());
            break;
        default: // Int32
            ValueSigned = std::int32_t(be32());
            break;
        }
    }

    bool ReadAny();
    void ReadAnyRawString(std::string& text);
    // Reads COUNT (at most 8) payload bytes as a big-endian number; a short read is a format
    // error naming what was cut.
    template <std::size_t COUNT> std::uint64_t ReadBigEndian(const char* what);
    [[noreturn]] void CutShort(const char* what, std::uint64_t start) const;

    ByteStream* _stream;
    MemoryStream* _memory; // the same stream when its bytes lie in memory, else nullptr
    std::string _scratch;  // raw bytes of a stream that is not in memory, before decoding
};

// Decodes bytes as UTF-8, replacing each invalid sequence with U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes);
// The same into text, replacing what it held (its capacity is reused).
void DecodeUtf8(std::span<const std::uint8_t> bytes, std::string& text);

} // namespace game
