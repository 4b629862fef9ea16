#include "game/config/reader/MsgPackReader.h"

#include "game/config/reader/MsgPackFormatError.h"

#include <algorithm>
#include <bit>
#include <string>

namespace game {

namespace {

std::string HexByte(std::uint8_t byte) {
    static const char DIGITS[] = "0123456789ABCDEF";
    return std::string("0x") + DIGITS[byte >> 4] + DIGITS[byte & 0x0F];
}

} // namespace

// Reads count payload bytes as one big-endian number.
std::uint64_t MsgPackReader::ReadBigEndian(std::size_t count, const char* what) {
    std::uint8_t bytes[8];
    std::uint64_t start = _stream->Position();
    if (_stream->Read(bytes, count) != count) {
        throw MsgPackFormatError(std::string("MessagePack ") + what + " cut short at byte " +
                                 std::to_string(start));
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Reads one object header and its scalar payload.
bool MsgPackReader::Read() {
    std::uint8_t byte = 0;
    if (_stream->Read(&byte, 1) != 1) {
        return false;
    }
    if (byte <= 0x7F) {
        Type = TypePrefixes::PositiveFixNum;
        ValueSigned = byte & 0x7F;
        ValueUnsigned = byte & 0x7F;
        return true;
    }
    if (byte >= 0xE0) {
        Type = TypePrefixes::NegativeFixNum;
        ValueSigned = std::int32_t(std::uint32_t(byte) | 0xFFFFFFE0u);
        return true;
    }
    if (byte >= 0xA0 && byte <= 0xBF) {
        Type = TypePrefixes::FixRaw;
        Length = byte & 0x1F;
        return true;
    }
    if (byte >= 0x90 && byte <= 0x9F) {
        Type = TypePrefixes::FixArray;
        Length = byte & 0x0F;
        return true;
    }
    if (byte >= 0x80 && byte <= 0x8F) {
        Type = TypePrefixes::FixMap;
        Length = byte & 0x0F;
        return true;
    }

    switch (TypePrefixes(byte)) {
    case TypePrefixes::Nil:
        break;
    case TypePrefixes::False:
    case TypePrefixes::True:
        ValueBoolean = byte == std::uint8_t(TypePrefixes::True);
        break;
    case TypePrefixes::Float:
        ValueFloat = std::bit_cast<float>(std::uint32_t(ReadBigEndian(4, "float")));
        break;
    case TypePrefixes::Double:
        ValueDouble = std::bit_cast<double>(ReadBigEndian(8, "double"));
        break;
    case TypePrefixes::UInt8:
        ValueUnsigned = std::uint32_t(ReadBigEndian(1, "integer"));
        break;
    case TypePrefixes::UInt16:
        ValueUnsigned = std::uint32_t(ReadBigEndian(2, "integer"));
        break;
    case TypePrefixes::UInt32:
        ValueUnsigned = std::uint32_t(ReadBigEndian(4, "integer"));
        break;
    case TypePrefixes::UInt64:
        ValueUnsigned64 = ReadBigEndian(8, "integer");
        break;
    case TypePrefixes::Int8:
        ValueSigned = std::int8_t(std::uint8_t(ReadBigEndian(1, "integer")));
        break;
    case TypePrefixes::Int16:
        ValueSigned = std::int16_t(std::uint16_t(ReadBigEndian(2, "integer")));
        break;
    case TypePrefixes::Int32:
        ValueSigned = std::int32_t(std::uint32_t(ReadBigEndian(4, "integer")));
        break;
    case TypePrefixes::Int64:
        ValueSigned64 = std::int64_t(ReadBigEndian(8, "integer"));
        break;
    case TypePrefixes::Raw16:
    case TypePrefixes::Array16:
    case TypePrefixes::Map16:
        Length = std::uint32_t(ReadBigEndian(2, "length"));
        break;
    case TypePrefixes::Raw32:
    case TypePrefixes::Array32:
    case TypePrefixes::Map32:
        Length = std::uint32_t(ReadBigEndian(4, "length"));
        break;
    default:
        throw MsgPackFormatError("Undefined MessagePack type byte " + HexByte(byte) + " at byte " +
                                 std::to_string(_stream->Position() - 1));
    }
    Type = TypePrefixes(byte);
    return true;
}

bool MsgPackReader::IsSigned() const {
    switch (Type) {
    case TypePrefixes::PositiveFixNum:
    case TypePrefixes::NegativeFixNum:
    case TypePrefixes::Int8:
    case TypePrefixes::Int16:
    case TypePrefixes::Int32:
        return true;
    default:
        return false;
    }
}

bool MsgPackReader::IsUnsigned() const {
    switch (Type) {
    case TypePrefixes::PositiveFixNum:
    case TypePrefixes::UInt8:
    case TypePrefixes::UInt16:
    case TypePrefixes::UInt32:
        return true;
    default:
        return false;
    }
}

bool MsgPackReader::IsBoolean() const {
    return Type == TypePrefixes::False || Type == TypePrefixes::True;
}

bool MsgPackReader::IsRaw() const {
    return Type == TypePrefixes::FixRaw || Type == TypePrefixes::Raw16 ||
           Type == TypePrefixes::Raw32;
}

bool MsgPackReader::IsArray() const {
    return Type == TypePrefixes::FixArray || Type == TypePrefixes::Array16 ||
           Type == TypePrefixes::Array32;
}

bool MsgPackReader::IsMap() const {
    return Type == TypePrefixes::FixMap || Type == TypePrefixes::Map16 ||
           Type == TypePrefixes::Map32;
}

// Reads raw bytes into the buffer, never past its end.
int MsgPackReader::ReadValueRaw(std::span<std::uint8_t> buffer, std::size_t offset,
                                std::size_t count) {
    if (offset >= buffer.size()) {
        return 0;
    }
    count = std::min(count, buffer.size() - offset);
    return int(_stream->Read(buffer.data() + offset, count));
}

// Reads the raw's bytes as text. The length is checked against what the stream holds before
// anything is allocated, so a forged length cannot make the reader ask for gigabytes.
std::string MsgPackReader::ReadRawString() {
    if (Length > _stream->Remaining()) {
        throw MsgPackFormatError("MessagePack raw of " + std::to_string(Length) +
                                 " bytes cut short at byte " + std::to_string(_stream->Position()) +
                                 " (" + std::to_string(_stream->Remaining()) + " left)");
    }
    std::string bytes(Length, '\0');
    _stream->Read(reinterpret_cast<std::uint8_t*>(bytes.data()), Length);
    return DecodeUtf8({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Keeps valid UTF-8 as it is and replaces each maximal invalid subsequence with U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    static const char REPLACEMENT[] = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            text.push_back(char(lead));
            ++i;
            continue;
        }
        std::size_t need = 0;
        std::uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            if (lead == 0xE0) {
                low = 0xA0; // no overlong forms
            } else if (lead == 0xED) {
                high = 0x9F; // no surrogates
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F; // nothing above U+10FFFF
            }
        }
        std::size_t len = 1;
        bool valid = need > 0;
        for (std::size_t k = 1; valid && k <= need; ++k) {
            std::uint8_t lo = k == 1 ? low : 0x80;
            std::uint8_t hi = k == 1 ? high : 0xBF;
            if (i + k >= bytes.size() || bytes[i + k] < lo || bytes[i + k] > hi) {
                valid = false;
            } else {
                len = k + 1;
            }
        }
        if (valid) {
            text.append(reinterpret_cast<const char*>(bytes.data() + i), need + 1);
            i += need + 1;
        } else {
            text.append(REPLACEMENT);
            i += len;
        }
    }
    return text;
}

} // namespace game
