#pragma once

#include "game/config/reader/MetaIoError.h"

#include <cstdint>
#include <string>

namespace game {

// The typed sink of record fields, the counterpart of IDataReader. An array is announced with
// its element count; writing more (NO_SPACE_LEFT_IN_ARRAY) or closing it with fewer
// (HAS_LEFT_SPACE) is refused, as is closing with no array open (ARRAY_STACK_IS_EMPTY).
class IDataWriter {
public:
    virtual ~IDataWriter() = default;

    virtual MetaIoError WriteI32(std::int32_t value) = 0;
    virtual MetaIoError WriteU32(std::uint32_t value) = 0;
    virtual MetaIoError WriteFloat(float value) = 0;
    virtual MetaIoError WriteBool(bool value) = 0;
    virtual MetaIoError WriteString(const std::string& value) = 0;
    virtual MetaIoError BeginContainer(std::int32_t length) = 0;
    virtual MetaIoError EndContainer() = 0;
};

} // namespace game
