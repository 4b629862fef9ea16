#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <string>

namespace game {

// One loot template.
class ConfLootItem final : public RecordOf<ConfLootItem, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 117590126;

    static const RecordType& StaticType();

    std::string templatePath; // path of a loot template

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"templatePath", &ConfLootItem::templatePath},
    };

    bool operator==(const ConfLootItem&) const = default;
};

} // namespace game
