#include "game/config/reader/MsgPackReader.h"

#include "game/config/reader/MsgPackFormatError.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace game {

namespace {

std::string HexByte(std::uint8_t byte) {
    static const char DIGITS[] = "0123456789ABCDEF";
    return std::string("0x") + DIGITS[byte >> 4] + DIGITS[byte & 0x0F];
}

} // namespace

// The short read of a payload, reported with the byte where the payload began.
void MsgPackReader::CutShort(const char* what, std::uint64_t start) const {
    throw MsgPackFormatError(std::string("MessagePack ") + what + " cut short at byte " +
                             std::to_string(start));
}

// Reads COUNT payload bytes as one big-endian number. A short read takes what there is, as a
// stream read would, before it is reported.
template <std::size_t COUNT> std::uint64_t MsgPackReader::ReadBigEndian(const char* what) {
    std::uint8_t bytes[COUNT];
    if (_memory != nullptr) {
        const std::uint64_t start = _memory->Position();
        const std::span<const std::uint8_t> data = _memory->Data();
        if (start >= data.size() || data.size() - start < COUNT) {
            if (start < data.size()) {
                _memory->SetPosition(data.size());
            }
            CutShort(what, start);
        }
        std::memcpy(bytes, data.data() + start, COUNT);
        _memory->SetPosition(start + COUNT);
    } else {
        const std::uint64_t start = _stream->Position();
        if (_stream->Read(bytes, COUNT) != COUNT) {
            CutShort(what, start);
        }
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < COUNT; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Reads one object header and its scalar payload, of any type.
bool MsgPackReader::ReadAny() {
    std::uint8_t byte = 0;
    if (_memory != nullptr) {
        const std::uint64_t position = _memory->Position();
        if (position >= _memory->Length()) {
            return false;
        }
        byte = _memory->Data()[std::size_t(position)];
        _memory->SetPosition(position + 1);
    } else if (_stream->Read(&byte, 1) != 1) {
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
        ValueFloat = std::bit_cast<float>(std::uint32_t(ReadBigEndian<4>("float")));
        break;
    case TypePrefixes::Double:
        ValueDouble = std::bit_cast<double>(ReadBigEndian<8>("double"));
        break;
    case TypePrefixes::UInt8:
        ValueUnsigned = std::uint32_t(ReadBigEndian<1>("integer"));
        break;
    case TypePrefixes::UInt16:
        ValueUnsigned = std::uint32_t(ReadBigEndian<2>("integer"));
        break;
    case TypePrefixes::UInt32:
        ValueUnsigned = std::uint32_t(ReadBigEndian<4>("integer"));
        break;
    case TypePrefixes::UInt64:
        ValueUnsigned64 = ReadBigEndian<8>("integer");
        break;
    case TypePrefixes::Int8:
        ValueSigned = std::int8_t(std::uint8_t(ReadBigEndian<1>("integer")));
        break;
    case TypePrefixes::Int16:
        ValueSigned = std::int16_t(std::uint16_t(ReadBigEndian<2>("integer")));
        break;
    case TypePrefixes::Int32:
        ValueSigned = std::int32_t(std::uint32_t(ReadBigEndian<4>("integer")));
        break;
    case TypePrefixes::Int64:
        ValueSigned64 = std::int64_t(ReadBigEndian<8>("integer"));
        break;
    case TypePrefixes::Raw16:
    case TypePrefixes::Array16:
    case TypePrefixes::Map16:
        Length = std::uint32_t(ReadBigEndian<2>("length"));
        break;
    case TypePrefixes::Raw32:
    case TypePrefixes::Array32:
    case TypePrefixes::Map32:
        Length = std::uint32_t(ReadBigEndian<4>("length"));
        break;
    default:
        throw MsgPackFormatError("Undefined MessagePack type byte " + HexByte(byte) + " at byte " +
                                 std::to_string(_stream->Position() - 1));
    }
    Type = TypePrefixes(byte);
    return true;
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

// Reads the raw's bytes as text.
std::string MsgPackReader::ReadRawString() {
    std::string text;
    ReadRawString(text);
    return text;
}

// Reads the raw's bytes as text, decoded where they lie when they are in memory. The length is
// checked against what the stream holds before anything is allocated, so a forged length cannot
// make the reader ask for gigabytes.
void MsgPackReader::ReadAnyRawString(std::string& text) {
    if (Length > Remaining()) {
        throw MsgPackFormatError("MessagePack raw of " + std::to_string(Length) +
                                 " bytes cut short at byte " + std::to_string(_stream->Position()) +
                                 " (" + std::to_string(_stream->Remaining()) + " left)");
    }
    if (_memory != nullptr) {
        const std::uint64_t position = _memory->Position();
        DecodeUtf8(_memory->Data().subspan(std::size_t(position), Length), text);
        _memory->SetPosition(position + Length);
        return;
    }
    _scratch.resize(Length);
    _stream->Read(reinterpret_cast<std::uint8_t*>(_scratch.data()), Length);
    DecodeUtf8({reinterpret_cast<const std::uint8_t*>(_scratch.data()), _scratch.size()}, text);
}

namespace {

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;

std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, 8);
    return word;
}

// The end of the run of ASCII bytes that starts at i, eight bytes at a time while it lasts.
std::size_t AsciiRunEnd(const std::uint8_t* bytes, std::size_t i, std::size_t size) {
    while (size - i >= 8 && (Load64(bytes + i) & HIGH_BITS) == 0) {
        i += 8;
    }
    while (i < size && bytes[i] < 0x80) {
        ++i;
    }
    return i;
}

} // namespace

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::string text;
    DecodeUtf8(bytes, text);
    return text;
}

// Keeps valid UTF-8 as it is and replaces each maximal invalid subsequence with U+FFFD. Runs of
// ASCII, nearly all of our texts, are copied whole.
void DecodeUtf8(std::span<const std::uint8_t> bytes, std::string& text) {
    static const char REPLACEMENT[] = "\xEF\xBF\xBD";
    text.clear();
    if (bytes.empty()) {
        return;
    }
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (MsgPackReader::IsAscii(data, size)) {
        text.assign(reinterpret_cast<const char*>(data), size);
        return;
    }
    std::size_t i = AsciiRunEnd(data, 0, size);
    text.reserve(size);
    text.assign(reinterpret_cast<const char*>(data), i);
    while (i < size) {
        const std::uint8_t lead = bytes[i]; // not ASCII: every ASCII run has been copied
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
            const std::uint8_t lo = k == 1 ? low : 0x80;
            const std::uint8_t hi = k == 1 ? high : 0xBF;
            if (i + k >= size || bytes[i + k] < lo || bytes[i + k] > hi) {
                valid = false;
            } else {
                len = k + 1;
            }
        }
        if (valid) {
            text.append(reinterpret_cast<const char*>(data + i), need + 1);
            i += need + 1;
        } else {
            text.append(REPLACEMENT);
            i += len;
        }
        const std::size_t run = AsciiRunEnd(data, i, size);
        text.append(reinterpret_cast<const char*>(data + i), run - i);
        i = run;
    }
}

} // namespace game
