#pragma once

#include "engine/core/Reflect.h"

#include <array>
#include <span>

namespace game {

// How an enemy is meant to be defeated; the heads-up target markers pick the melee or the
// ranged marker by it.
enum class KillingMethod { Melee = 0, Range = 1, None = 2 };

inline constexpr std::array<engine::EnumEntry, 3> KILLING_METHOD_NAMES = {{
    {"Melee", 0},
    {"Range", 1},
    {"None", 2},
}};

inline std::span<const engine::EnumEntry> EnumNames(KillingMethod) {
    return KILLING_METHOD_NAMES;
}

} // namespace game
