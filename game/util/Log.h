#pragma once

// The game writes its log lines through the engine's log, whose rules are the game's own.
#include "engine/core/Log.h"

namespace game {
using engine::Log;
using engine::LogLevel;
} // namespace game
