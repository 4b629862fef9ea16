#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <string>

namespace game {

// A unit's hit points and its health bar.
class ConfHealth final : public RecordOf<ConfHealth, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 7263856;

    static const RecordType& StaticType();

    float hp = 0.0f;
    float regeneration = 0.0f;
    std::string healthBarPath; // template path of the health bar
    bool needShow = false;     // whether the health bar is shown
    float height = 0.0f;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"hp", &ConfHealth::hp},
        Field{"regeneration", &ConfHealth::regeneration},
        Field{"healthBarPath", &ConfHealth::healthBarPath},
        Field{"needShow", &ConfHealth::needShow},
        Field{"height", &ConfHealth::height},
    };

    bool operator==(const ConfHealth&) const = default;
};

} // namespace game
