#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfDailyRewardItem.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <vector>

namespace game {

// The daily reward calendar.
class ConfDailyRewards final : public RecordOf<ConfDailyRewards, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 161331738;

    static const RecordType& StaticType();

    std::vector<ConfDailyRewardItem> items; // one per day

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"items", &ConfDailyRewards::items},
    };

    bool operator==(const ConfDailyRewards&) const = default;
};

} // namespace game
