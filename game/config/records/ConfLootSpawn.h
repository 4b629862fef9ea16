#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfLootItem.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <vector>

namespace game {

// What a loot spawner scatters.
class ConfLootSpawn final : public RecordOf<ConfLootSpawn, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 6530998;

    static const RecordType& StaticType();

    std::int32_t amount = 0;
    std::int32_t itemsCount = 0;
    std::vector<ConfLootItem> templates;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"amount", &ConfLootSpawn::amount},
        Field{"itemsCount", &ConfLootSpawn::itemsCount},
        Field{"templates", &ConfLootSpawn::templates},
    };

    bool operator==(const ConfLootSpawn&) const = default;
};

} // namespace game
