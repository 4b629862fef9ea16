#pragma once

#include "engine/core/Reflect.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace game {

// The player's control scheme (the record "@control_type"), each with a window of its own:
// buttons (StateChangeWindow), a slider (SliderControlWindow), holding the screen
// (HoldControlWindow).
enum class ControlType { Buttons = 0, Slider = 1, Hold = 2 };

inline constexpr std::array<engine::EnumEntry, 3> CONTROL_TYPE_NAMES = {{
    {"Buttons", 0},
    {"Slider", 1},
    {"Hold", 2},
}};
inline std::span<const engine::EnumEntry> EnumNames(ControlType) {
    return CONTROL_TYPE_NAMES;
}

// The scheme a record's `type` names, or none for a value no scheme has.
inline std::optional<ControlType> ControlTypeOf(std::uint32_t type) {
    if (type > std::uint32_t(ControlType::Hold)) {
        return std::nullopt;
    }
    return ControlType(type);
}

} // namespace game
