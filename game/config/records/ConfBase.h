#pragma once

#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <string>

namespace game {

// The base of every record stored in the configuration bundle: its numeric and string ids.
class ConfBase : public RecordOf<ConfBase, SchemaRecord> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 176178415;

    static const RecordType& StaticType();

    std::uint32_t id = 0; // replaced after reading by the id of the bundle entry
    std::string strid;    // the record's string id, such as "@daily_rewards"

    // The fields in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"id", &ConfBase::id},
        Field{"strid", &ConfBase::strid},
    };

    bool operator==(const ConfBase&) const = default;
};

} // namespace game
