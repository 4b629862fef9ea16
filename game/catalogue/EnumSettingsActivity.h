#pragma once

#include "engine/core/Reflect.h"

#include <array>
#include <span>

namespace game {

// Whether a level pack or a level is in the game: only GAME entries survive loading; DEBUG and
// OFF entries stay in the designers' file but never reach play.
enum class EnumSettingsActivity { GAME = 0, DEBUG = 1, OFF = 2 };

inline constexpr std::array<engine::EnumEntry, 3> SETTINGS_ACTIVITY_NAMES = {{
    {"GAME", 0},
    {"DEBUG", 1},
    {"OFF", 2},
}};

inline std::span<const engine::EnumEntry> EnumNames(EnumSettingsActivity) {
    return SETTINGS_ACTIVITY_NAMES;
}

} // namespace game
