#pragma once

#include "game/config/reader/MetaIoError.h"

#include <cstdint>
#include <string>

namespace game {

// The typed source of record fields. Every operation returns a code and delivers its value
// through the out-parameter; none of them throws for a mismatch or for the end of the data.
class IDataReader {
public:
    virtual ~IDataReader() = default;

    virtual MetaIoError ReadI32(std::int32_t& value) = 0;
    virtual MetaIoError ReadU32(std::uint32_t& value) = 0;
    virtual MetaIoError ReadFloat(float& value) = 0;
    virtual MetaIoError ReadBool(bool& value) = 0;
    virtual MetaIoError ReadString(std::string& value) = 0;
    // Opens the next object as an array; its elements are then read one by one.
    virtual MetaIoError BeginContainer() = 0;
    // The element count of the array just opened.
    virtual MetaIoError GetContainerSize(std::int32_t& size) = 0;
    // Passes over the elements not read and closes the innermost open array.
    virtual MetaIoError EndContainer() = 0;
};

} // namespace game
