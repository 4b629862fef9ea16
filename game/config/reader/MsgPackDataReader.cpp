#include "game/config/reader/MsgPackDataReader.h"

#include "game/config/reader/MetaLog.h"

#include <limits>
#include <string>

namespace game {

// Reads from a new stream with no array open.
void MsgPackDataReader::reset(ByteStream& stream) {
    _stream = &stream;
    _depth = 0;
    _io.emplace(stream);
}

// The object read is not what was asked for. It has been taken from the stream, so it counts
// as an element of the open array, which keeps the count in step with the data for EndContainer.
MetaIoError MsgPackDataReader::Mismatch() {
    MetaLog::Emit(MetaLog::Warn, "Got type: " + std::string(TypePrefixName(_io->Type)));
    SkipContents(); // leave no payload or elements behind to be taken for fields
    Advance();
    return MetaIoError::TYPE_DONT_MATCH;
}

MetaIoError MsgPackDataReader::NotAnArray() {
    if (_io) {
        MetaLog::Emit(MetaLog::Warn, "Got type: " + std::string(TypePrefixName(_io->Type)));
    }
    return MetaIoError::TYPE_DONT_MATCH;
}

// Tells why the array just read cannot be opened.
MetaIoError MsgPackDataReader::RefuseArray() {
    if (_io->Length > _io->Remaining()) {
        MetaLog::Emit(MetaLog::Warn, "Array of " + std::to_string(_io->Length) + " elements with " +
                                         std::to_string(_io->Remaining()) + " bytes left");
        return MetaIoError::FAIL_READ;
    }
    MetaLog::Emit(MetaLog::Warn, "Arrays nested deeper than " + std::to_string(MAX_OPEN_ARRAYS));
    return MetaIoError::GENERIC;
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
            _io->Skip(_io->Length);
        }
        if (pending == 0 || !_io->Read()) {
            return;
        }
        --pending;
    }
}

// The general typed reads: every type a field of the kind accepts, and the failures.
MetaIoError MsgPackDataReader::ReadI32Any(std::int32_t& value) {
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

MetaIoError MsgPackDataReader::ReadU32Any(std::uint32_t& value) {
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

MetaIoError MsgPackDataReader::ReadFloatAny(float& value) {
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

MetaIoError MsgPackDataReader::ReadStringAny(std::string& value) {
    if (MetaIoError err = ReadObject(); err != MetaIoError::NONE) {
        return err;
    }
    if (!_io->IsRaw()) {
        return Mismatch();
    }
    _io->ReadRawString(value);
    Advance();
    return MetaIoError::NONE;
}

} // namespace game
