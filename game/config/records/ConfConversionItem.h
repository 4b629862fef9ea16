#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <string>

namespace game {

// One attribution conversion event and its value.
class ConfConversionItem final : public RecordOf<ConfConversionItem, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 209226995;

    static const RecordType& StaticType();

    std::string name;
    float value = 0.0f;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"name", &ConfConversionItem::name},
        Field{"value", &ConfConversionItem::value},
    };

    bool operator==(const ConfConversionItem&) const = default;
};

} // namespace game
