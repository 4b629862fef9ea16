#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>

namespace game {

// The camera effect of the jump at the finish.
class ConfFinalJump final : public RecordOf<ConfFinalJump, ConfBase> {
public:
    static const RecordType& StaticType();

    float effect_time = 0.0f;
    float max_fov = 0.0f;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"effect_time", &ConfFinalJump::effect_time},
        Field{"max_fov", &ConfFinalJump::max_fov},
    };

    bool operator==(const ConfFinalJump&) const = default;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
