#pragma once

#include <cstdint>

namespace game {

struct MetaSyncContext;

// A record that travels as one MessagePack array of its fields in a fixed order.
class IMetaStruct {
public:
    virtual ~IMetaStruct() = default;

    virtual std::int32_t getFieldsCount() const = 0;         // array elements, inherited included
    virtual std::int32_t getWritableFieldsCount() const = 0; // the same when a mask is used
    // Reads or writes every field in order, as the context says.
    virtual void syncFields(const MetaSyncContext& ctx) = 0;
    // Gives every field its empty value: 0, false, "", nested records reset, lists emptied.
    virtual void reset() = 0;

    bool operator==(const IMetaStruct&) const = default;
};

} // namespace game
