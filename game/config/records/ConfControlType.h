#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>

namespace game {

// The control scheme of the player.
class ConfControlType final : public RecordOf<ConfControlType, ConfBase> {
public:
    static const RecordType& StaticType();

    std::uint32_t type = 0; // a ControlType value: 0 buttons, 1 slider, 2 hold

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"type", &ConfControlType::type},
    };

    bool operator==(const ConfControlType&) const = default;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
