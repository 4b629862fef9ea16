#pragma once

#include "game/config/records/RecordFields.h"

#include <cstdint>

namespace game {

// A point or a set of three per-axis values.
class ConfVec3 final : public RecordOf<ConfVec3, SchemaRecord> {
public:
    static const RecordType& StaticType();

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // The fields in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"x", &ConfVec3::x},
        Field{"y", &ConfVec3::y},
        Field{"z", &ConfVec3::z},
    };

    bool operator==(const ConfVec3&) const = default;
};

} // namespace game
