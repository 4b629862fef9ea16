#pragma once

#include "game/config/reader/ByteStream.h"
#include "game/config/reader/IDataReader.h"
#include "game/config/reader/MsgPackReader.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace game {

// One open array of the typed reader.
struct ContainerPosition {
    std::int32_t max = -1; // element count - 1
    std::int32_t curr = 0; // elements consumed so far
};

// The typed reader of record fields over MessagePack data. It keeps count of the elements of each
// open array, refuses reads past an array's end (DATA_MISSING) and skips what a record leaves
// unread when the array is closed, which is what lets older records read newer data.
//
// A read of the wrong type gives TYPE_DONT_MATCH after "Got type: <name>" went to the warning
// hook; the object still counts as consumed. Only malformed data throws (MsgPackFormatError).
class MsgPackDataReader final : public IDataReader {
public:
    // Arrays nested deeper than this are refused (GENERIC), so that hostile data cannot make the
    // records nest without bound.
    static constexpr std::size_t MAX_OPEN_ARRAYS = 64;

    MsgPackDataReader() = default;
    explicit MsgPackDataReader(ByteStream& stream) { reset(stream); }

    // Reads from a new stream (from its current position), with no array open.
    void reset(ByteStream& stream);
    // Moves the stream to pos and forgets every open array.
    void setPos(std::uint64_t pos) {
        if (_stream != nullptr) {
            _stream->SetPosition(pos);
        }
        _depth = 0;
    }

    MetaIoError ReadI32(std::int32_t& value) override;
    MetaIoError ReadU32(std::uint32_t& value) override;
    MetaIoError ReadFloat(float& value) override;
    MetaIoError ReadBool(bool& value) override;
    MetaIoError ReadString(std::string& value) override;
    MetaIoError BeginContainer() override;
    MetaIoError GetContainerSize(std::int32_t& size) override;
    // ARRAY_STACK_IS_EMPTY when no array is open.
    MetaIoError EndContainer() override;

    std::size_t openArrays() const { return _depth; }

private:
    // A double out of the float range becomes an infinity of its sign, as IEEE rounding gives it,
    // instead of the undefined conversion.
    static float NarrowToFloat(double value) {
        if (value > double(std::numeric_limits<float>::max())) {
            return std::numeric_limits<float>::infinity();
        }
        if (value < -double(std::numeric_limits<float>::max())) {
            return -std::numeric_limits<float>::infinity();
        }
        return float(value); // NaN stays NaN
    }
    // Elements left in the innermost open array, minus one; always 0 at the top level.
    std::int64_t LeftInArray() const {
        if (_depth == 0) {
            return 0;
        }
        return std::int64_t(_stack[_depth - 1].max) - std::int64_t(_stack[_depth - 1].curr);
    }
    void Advance() {
        if (_depth != 0) {
            ++_stack[_depth - 1].curr;
        }
    }
    // The general typed reads, for everything the token reader's shortcuts do not take; out of
    // line, so that the shortcuts stay small enough to be inlined at every field.
    MetaIoError ReadI32Any(std::int32_t& value);
    MetaIoError ReadU32Any(std::uint32_t& value);
    MetaIoError ReadFloatAny(float& value);
    MetaIoError ReadStringAny(std::string& value);
    // Reads the next object and checks that the open array still has room for it.
    MetaIoError ReadObject();
    // Hands "Got type: <name>" to the warning hook and gives TYPE_DONT_MATCH.
    MetaIoError Mismatch();
    // GetContainerSize after something else than an array: the warning and TYPE_DONT_MATCH.
    MetaIoError NotAnArray();
    // An array too long for the bytes left (FAIL_READ) or nested too deep (GENERIC), with the
    // warning that says which.
    MetaIoError RefuseArray();
    // Passes over one whole object, arrays and maps with everything inside them. Iterative, so
    // deep nesting cannot exhaust the call stack; stops at the end of the data.
    void SkipObject();
    // Passes over the payload or the elements of the object just read.
    void SkipContents();

    ByteStream* _stream = nullptr;
    std::optional<MsgPackReader> _io;
    // The open arrays, innermost at _depth - 1; never more than MAX_OPEN_ARRAYS, so they need no
    // allocation.
    std::array<ContainerPosition, MAX_OPEN_ARRAYS> _stack{};
    std::size_t _depth = 0;
};

// The typed reads are defined here so that callers holding the reader itself (the record
// synchronisation does) get them inlined; record decoding is a long run of these calls. Each
// first tries the token reader's shortcut for its common shape (integers up to 32 bits, floats,
// short ASCII texts) and falls back to the general read, which gives the same result for those.

// Checks the open array for room, then reads the next object.
inline MetaIoError MsgPackDataReader::ReadObject() {
    if (LeftInArray() < 0) {
        return MetaIoError::DATA_MISSING;
    }
    if (!_io || !_io->Read()) {
        return MetaIoError::FAIL_READ;
    }
    return MetaIoError::NONE;
}

inline MetaIoError MsgPackDataReader::ReadI32(std::int32_t& value) {
    std::int64_t number = 0;
    if (LeftInArray() >= 0 && _io && _io->ReadSmallInteger(number)) [[likely]] {
        value = std::int32_t(number);
        Advance();
        return MetaIoError::NONE;
    }
    return ReadI32Any(value);
}

inline MetaIoError MsgPackDataReader::ReadU32(std::uint32_t& value) {
    std::int64_t number = 0;
    if (LeftInArray() >= 0 && _io && _io->ReadSmallInteger(number)) [[likely]] {
        value = std::uint32_t(number);
        Advance();
        return MetaIoError::NONE;
    }
    return ReadU32Any(value);
}

inline MetaIoError MsgPackDataReader::ReadBool(bool& value) {
    value = false;
    if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
        return err;
    }
    if (_io->IsBoolean()) {
        value = _io->ValueBoolean;
    } else if (_io->IsUnsigned()) {
        value = _io->ValueUnsigned != 0;
    } else if (_io->IsSigned()) {
        value = _io->ValueSigned != 0;
    } else {
        return Mismatch();
    }
    Advance();
    return MetaIoError::NONE;
}

inline MetaIoError MsgPackDataReader::ReadFloat(float& value) {
    if (LeftInArray() >= 0 && _io && _io->ReadFloat32()) [[likely]] {
        value = _io->ValueFloat;
        Advance();
        return MetaIoError::NONE;
    }
    return ReadFloatAny(value);
}

inline MetaIoError MsgPackDataReader::ReadString(std::string& value) {
    if (LeftInArray() >= 0 && _io && _io->ReadAsciiFixRaw(value)) [[likely]] {
        Advance();
        return MetaIoError::NONE;
    }
    return ReadStringAny(value);
}

// Opens the next object as an array. An array that claims more elements than there are bytes
// left cannot be whole (every element takes at least one byte); it is refused before anyone
// sizes a list by it.
inline MetaIoError MsgPackDataReader::BeginContainer() {
    if (LeftInArray() < 0 || !_io || !_io->ReadFixArray()) [[unlikely]] {
        if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
            return err;
        }
        if (!_io->IsArray()) {
            return Mismatch();
        }
    }
    if (_io->Length > _io->Remaining() || _depth >= MAX_OPEN_ARRAYS) [[unlikely]] {
        return RefuseArray();
    }
    _stack[_depth++] = {std::int32_t(std::int64_t(_io->Length) - 1), 0};
    return MetaIoError::NONE;
}

inline MetaIoError MsgPackDataReader::GetContainerSize(std::int32_t& size) {
    if (!_io || !_io->IsArray()) [[unlikely]] {
        return NotAnArray();
    }
    size = std::int32_t(_io->Length);
    return MetaIoError::NONE;
}

// Skips the elements not read, closes the array and counts it as one element of its parent.
inline MetaIoError MsgPackDataReader::EndContainer() {
    if (_depth == 0) {
        return MetaIoError::ARRAY_STACK_IS_EMPTY;
    }
    while (LeftInArray() >= 0) {
        if (_io->Remaining() == 0) {
            break; // cut short: nothing more to skip
        }
        SkipObject();
        Advance();
    }
    --_depth;
    Advance();
    return MetaIoError::NONE;
}

} // namespace game
