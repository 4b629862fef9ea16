#pragma once

#include "engine/core/Reflect.h"

#include <array>
#include <span>

namespace game {

// The side a unit fights on.
enum class UnitCommand { Player = 0, Enemy = 1 };

inline constexpr std::array<engine::EnumEntry, 2> UNIT_COMMAND_NAMES = {{
    {"Player", 0},
    {"Enemy", 1},
}};

inline std::span<const engine::EnumEntry> EnumNames(UnitCommand) {
    return UNIT_COMMAND_NAMES;
}

} // namespace game
