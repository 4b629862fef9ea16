#include "game/config/reader/MsgPackDataReader.h"

#include "game/config/reader/MetaLog.h"

#include <limits>
#include <string>

namespace game {

namespace {

// A double out of the float range becomes an infinity of its sign, as IEEE rounding gives it,
// instead of the undefined conversion.
float NarrowToFloat(double value) {
    if (value > double(std::numeric_limits<float>::max())) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -double(std::numeric_limits<float>::max())) {
        return -std::numeric_limits<float>::infinity();
    }
    return float(value); // NaN stays NaN
}

} // namespace

// Reads from a new stream with no array open.
void MsgPackDataReader::reset(ByteStream& stream) {
    _stream = &stream;
    _stack.clear();
    _io.emplace(stream);
}

// Moves the stream and forgets every open array.
void MsgPackDataReader::setPos(std::uint64_t pos) {
    if (_stream != nullptr) {
        _stream->SetPosition(pos);
    }
    _stack.clear();
}

std::int64_t MsgPackDataReader::LeftInArray() const {
    if (_stack.empty()) {
        return 0;
    }
    return std::int64_t(_stack.back().max) - std::int64_t(_stack.back().curr);
}

void MsgPackDataReader::Advance() {
    if (!_stack.empty()) {
        ++_stack.back().curr;
    }
}

// Checks the open array for room, then reads the next object.
MetaIoError MsgPackDataReader::ReadObject() {
    if (LeftInArray() < 0) {
        return MetaIoError::DATA_MISSING;
    }
    if (!_io || !_io->Read()) {
        return MetaIoError::FAIL_READ;
    }
    return MetaIoError::NONE;
}

// The object read is not what was asked for. It has been taken from the stream, so it counts
// as an element of the open array, which keeps the count in step with the data for EndContainer.
MetaIoError MsgPackDataReader::Mismatch() {
    MetaLog::Emit(MetaLog::Warn, "Got type: " + std::string(TypePrefixName(_io->Type)));
    SkipContents(); // leave no payload or elements behind to be taken for fields
    Advance();
    return MetaIoError::TYPE_DONT_MATCH;
}

MetaIoError MsgPackDataReader::ReadI32(std::int32_t& value) {
    value = 0;
    if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
        return err;
    }
    if (_io->IsSigned()) {
        value = _io->ValueSigned;
    } else if (_io->IsUnsigned()) {
        value = std::int32_t(_io->ValueUnsigned);
    } else {
        return Mismatch();
    }
    Advance();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::ReadU32(std::uint32_t& value) {
    value = 0;
    if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
        return err;
    }
    if (_io->IsUnsigned()) {
        value = _io->ValueUnsigned;
    } else if (_io->IsSigned()) {
        value = std::uint32_t(_io->ValueSigned);
    } else {
        return Mismatch();
    }
    Advance();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::ReadBool(bool& value) {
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

MetaIoError MsgPackDataReader::ReadFloat(float& value) {
    if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
        return err;
    }
    if (_io->IsUnsigned()) {
        value = float(_io->ValueUnsigned);
    } else if (_io->IsSigned()) {
        value = float(_io->ValueSigned);
    } else if (_io->Type == TypePrefixes::Double) {
        value = NarrowToFloat(_io->ValueDouble);
    } else if (_io->Type == TypePrefixes::Float) {
        value = _io->ValueFloat;
    } else {
        return Mismatch();
    }
    Advance();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::ReadString(std::string& value) {
    if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
        return err;
    }
    if (!_io->IsRaw()) {
        return Mismatch();
    }
    value = _io->ReadRawString();
    Advance();
    return MetaIoError::NONE;
}

// Opens the next object as an array. An array that claims more elements than there are bytes
// left cannot be whole (every element takes at least one byte); it is refused before anyone
// sizes a list by it.
MetaIoError MsgPackDataReader::BeginContainer() {
    if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
        return err;
    }
    if (!_io->IsArray()) {
        return Mismatch();
    }
    if (_io->Length > _stream->Remaining()) {
        MetaLog::Emit(MetaLog::Warn, "Array of " + std::to_string(_io->Length) + " elements with " +
                                         std::to_string(_stream->Remaining()) + " bytes left");
        return MetaIoError::FAIL_READ;
    }
    if (_stack.size() >= MAX_OPEN_ARRAYS) {
        MetaLog::Emit(MetaLog::Warn,
                      "Arrays nested deeper than " + std::to_string(MAX_OPEN_ARRAYS));
        return MetaIoError::GENERIC;
    }
    _stack.push_back({std::int32_t(std::int64_t(_io->Length) - 1), 0});
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::GetContainerSize(std::int32_t& size) {
    if (!_io || !_io->IsArray()) {
        if (_io) {
            MetaLog::Emit(MetaLog::Warn, "Got type: " + std::string(TypePrefixName(_io->Type)));
        }
        return MetaIoError::TYPE_DONT_MATCH;
    }
    size = std::int32_t(_io->Length);
    return MetaIoError::NONE;
}

// Skips the elements not read, closes the array and counts it as one element of its parent.
MetaIoError MsgPackDataReader::EndContainer() {
    if (_stack.empty()) {
        return MetaIoError::ARRAY_STACK_IS_EMPTY;
    }
    while (LeftInArray() >= 0) {
        if (_stream->Remaining() == 0) {
            break; // cut short: nothing more to skip
        }
        SkipObject();
        Advance();
    }
    _stack.pop_back();
    Advance();
    return MetaIoError::NONE;
}

// Skips one object and everything inside it.
void MsgPackDataReader::SkipObject() {
    if (_io->Read()) {
        SkipContents();
    }
}

// Skips what belongs to the object just read, counting the objects still to pass instead of
// recursing. Every object takes at least one byte, so this ends with the data at the latest.
void MsgPackDataReader::SkipContents() {
    std::uint64_t pending = 0;
    for (;;) {
        if (_io->IsArray()) {
            pending += _io->Length;
        } else if (_io->IsMap()) {
            pending += 2 * std::uint64_t(_io->Length);
        } else if (_io->IsRaw()) {
            _stream->SetPosition(_stream->Position() + _io->Length);
        }
        if (pending == 0 || !_io->Read()) {
            return;
        }
        --pending;
    }
}

} // namespace game
