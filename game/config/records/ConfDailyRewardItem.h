#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <vector>

namespace game {

// One day of the daily reward calendar.
class ConfDailyRewardItem final : public RecordOf<ConfDailyRewardItem, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 159583256;

    static const RecordType& StaticType();

    std::vector<std::int32_t> items; // item identifiers
    float value = 0.0f;              // coins

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"items", &ConfDailyRewardItem::items},
        Field{"value", &ConfDailyRewardItem::value},
    };

    bool operator==(const ConfDailyRewardItem&) const = default;
};

} // namespace game
