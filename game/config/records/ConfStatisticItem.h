#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One analytics counter and the values at which it reports.
class ConfStatisticItem final : public RecordOf<ConfStatisticItem, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 50488016;

    static const RecordType& StaticType();

    std::string name;
    std::vector<std::int32_t> checkpoints;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"name", &ConfStatisticItem::name},
        Field{"checkpoints", &ConfStatisticItem::checkpoints},
    };

    bool operator==(const ConfStatisticItem&) const = default;
};

} // namespace game
