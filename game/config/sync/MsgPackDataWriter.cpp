#include "game/config/sync/MsgPackDataWriter.h"

#include "game/config/reader/TypePrefixes.h"

#include <bit>
#include <utility>

namespace game {

// Claims one element of the innermost open array.
MetaIoError MsgPackDataWriter::Claim() {
    if (_stack.empty()) {
        return MetaIoError::NONE;
    }
    OpenArray& top = _stack.back();
    if (top.written >= top.announced) {
        return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
    }
    ++top.written;
    return MetaIoError::NONE;
}

void MsgPackDataWriter::PutBigEndian(std::uint64_t value, int byteCount) {
    for (int i = byteCount - 1; i >= 0; --i) {
        Put(std::uint8_t(value >> (8 * i)));
    }
}

// The smallest unsigned form: positive fixnum, then UInt8, UInt16, UInt32.
MetaIoError MsgPackDataWriter::WriteU32(std::uint32_t value) {
    if (MetaIoError err = Claim(); err != MetaIoError::NONE) {
        return err;
    }
    if (value <= 0x7F) {
        Put(std::uint8_t(value));
    } else if (value <= 0xFF) {
        Put(std::uint8_t(TypePrefixes::UInt8));
        PutBigEndian(value, 1);
    } else if (value <= 0xFFFF) {
        Put(std::uint8_t(TypePrefixes::UInt16));
        PutBigEndian(value, 2);
    } else {
        Put(std::uint8_t(TypePrefixes::UInt32));
        PutBigEndian(value, 4);
    }
    return MetaIoError::NONE;
}

// Non-negative values take the unsigned forms; negative ones the negative fixnum, then Int8,
// Int16, Int32.
MetaIoError MsgPackDataWriter::WriteI32(std::int32_t value) {
    if (value >= 0) {
        return WriteU32(std::uint32_t(value));
    }
    if (MetaIoError err = Claim(); err != MetaIoError::NONE) {
        return err;
    }
    if (value >= -32) {
        Put(std::uint8_t(value));
    } else if (value >= -128) {
        Put(std::uint8_t(TypePrefixes::Int8));
        PutBigEndian(std::uint8_t(value), 1);
    } else if (value >= -32768) {
        Put(std::uint8_t(TypePrefixes::Int16));
        PutBigEndian(std::uint16_t(value), 2);
    } else {
        Put(std::uint8_t(TypePrefixes::Int32));
        PutBigEndian(std::uint32_t(value), 4);
    }
    return MetaIoError::NONE;
}

// Always the 32-bit float form, so the value comes back bit for bit.
MetaIoError MsgPackDataWriter::WriteFloat(float value) {
    if (MetaIoError err = Claim(); err != MetaIoError::NONE) {
        return err;
    }
    Put(std::uint8_t(TypePrefixes::Float));
    PutBigEndian(std::bit_cast<std::uint32_t>(value), 4);
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataWriter::WriteBool(bool value) {
    if (MetaIoError err = Claim(); err != MetaIoError::NONE) {
        return err;
    }
    Put(std::uint8_t(value ? TypePrefixes::True : TypePrefixes::False));
    return MetaIoError::NONE;
}

// The smallest raw form: fixraw up to 31 bytes, then Raw16, Raw32.
MetaIoError MsgPackDataWriter::WriteString(const std::string& value) {
    if (value.size() > 0xFFFFFFFFull) {
        return MetaIoError::GENERIC;
    }
    if (MetaIoError err = Claim(); err != MetaIoError::NONE) {
        return err;
    }
    std::size_t n = value.size();
    if (n <= 31) {
        Put(std::uint8_t(std::uint8_t(TypePrefixes::FixRaw) | n));
    } else if (n <= 0xFFFF) {
        Put(std::uint8_t(TypePrefixes::Raw16));
        PutBigEndian(n, 2);
    } else {
        Put(std::uint8_t(TypePrefixes::Raw32));
        PutBigEndian(n, 4);
    }
    _bytes.insert(_bytes.end(), value.begin(), value.end());
    return MetaIoError::NONE;
}

// The array counts as one element of its parent; its own elements are counted from here.
MetaIoError MsgPackDataWriter::BeginContainer(std::int32_t length) {
    if (length < 0) {
        return MetaIoError::GENERIC;
    }
    if (MetaIoError err = Claim(); err != MetaIoError::NONE) {
        return err;
    }
    auto n = std::uint32_t(length);
    if (n <= 15) {
        Put(std::uint8_t(std::uint8_t(TypePrefixes::FixArray) | n));
    } else if (n <= 0xFFFF) {
        Put(std::uint8_t(TypePrefixes::Array16));
        PutBigEndian(n, 2);
    } else {
        Put(std::uint8_t(TypePrefixes::Array32));
        PutBigEndian(n, 4);
    }
    _stack.push_back({n, 0});
    return MetaIoError::NONE;
}

// Closes the innermost array once all its announced elements are written; the array stays open
// when some are missing.
MetaIoError MsgPackDataWriter::EndContainer() {
    if (_stack.empty()) {
        return MetaIoError::ARRAY_STACK_IS_EMPTY;
    }
    if (_stack.back().written < _stack.back().announced) {
        return MetaIoError::HAS_LEFT_SPACE;
    }
    _stack.pop_back();
    return MetaIoError::NONE;
}

std::vector<std::uint8_t> MsgPackDataWriter::TakeBytes() {
    std::vector<std::uint8_t> bytes = std::move(_bytes);
    Clear();
    return bytes;
}

void MsgPackDataWriter::Clear() {
    _bytes.clear();
    _stack.clear();
}

} // namespace game
