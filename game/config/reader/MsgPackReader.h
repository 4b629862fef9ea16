#pragma once

#include "game/config/reader/ByteStream.h"
#include "game/config/reader/TypePrefixes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace game {

// Reads one MessagePack object header, with its scalar payload, at a time. The encoding is the
// first published one: only the raw family carries bytes, and raws are UTF-8 text.
//
// After a successful Read() the fields that belong to the object's type are set; the others keep
// the values of earlier objects. A malformed object raises MsgPackFormatError.
class MsgPackReader {
public:
    explicit MsgPackReader(ByteStream& stream) : _stream(&stream) {}

    // Reads the next object header and its scalar payload; false at the end of the data. A raw's
    // bytes are left in the stream for ReadValueRaw or ReadRawString.
    bool Read();

    bool IsSigned() const;   // a fixnum or Int8..Int32: ValueSigned holds it
    bool IsUnsigned() const; // a positive fixnum or UInt8..UInt32: ValueUnsigned holds it
    bool IsBoolean() const;
    bool IsRaw() const;
    bool IsArray() const;
    bool IsMap() const;

    // Reads up to count raw bytes into buffer from offset on (bounded by the buffer); returns how
    // many were read.
    int ReadValueRaw(std::span<std::uint8_t> buffer, std::size_t offset, std::size_t count);
    // Reads the Length bytes of the raw just read and decodes them as UTF-8; invalid sequences
    // become U+FFFD. Raises MsgPackFormatError when the stream holds fewer bytes.
    std::string ReadRawString();

    ByteStream& stream() const { return *_stream; }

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
    // Reads count (at most 8) payload bytes as a big-endian number; a short read is a format
    // error naming what was cut.
    std::uint64_t ReadBigEndian(std::size_t count, const char* what);

    ByteStream* _stream;
};

// Decodes bytes as UTF-8, replacing each invalid sequence with U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

} // namespace game
