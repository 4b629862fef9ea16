#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>

namespace game {

// How fast a race opponent drives and when it joins in.
class ConfBotDifficulty final : public RecordOf<ConfBotDifficulty, ConfBase> {
public:
    static const RecordType& StaticType();

    float max_speed = 0.0f;
    float acceleration = 0.0f;
    float distance_enabled = 0.0f;
    float distance_disabled = 0.0f;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"max_speed", &ConfBotDifficulty::max_speed},
        Field{"acceleration", &ConfBotDifficulty::acceleration},
        Field{"distance_enabled", &ConfBotDifficulty::distance_enabled},
        Field{"distance_disabled", &ConfBotDifficulty::distance_disabled},
    };

    bool operator==(const ConfBotDifficulty&) const = default;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
