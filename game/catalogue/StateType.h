#pragma once

#include "engine/core/Reflect.h"

#include <array>
#include <span>

namespace game {

// The agent's behaviours, in the order the controls show them by default.
enum class StateType { Shoot = 0, Defence = 1, Breaking = 2 };

inline constexpr std::array<engine::EnumEntry, 3> STATE_TYPE_NAMES = {{
    {"Shoot", 0},
    {"Defence", 1},
    {"Breaking", 2},
}};

inline std::span<const engine::EnumEntry> EnumNames(StateType) {
    return STATE_TYPE_NAMES;
}

} // namespace game
