#pragma once

#include "engine/core/Routine.h"

#include <functional>

namespace game {

// The game's own value animation, for fades, bars and counters that follow a 0-to-1 progress.
class Tween {
public:
    // A routine that calls update(elapsed / time) once a frame, starting at once with 0, while
    // the scaled time elapsed since it began is below time, then update(1) once and ends. A time
    // of 0 or less (or not a number) calls update(1) at once and nothing else. Pauses with the
    // time scale.
    static engine::Routine Animate(float time, std::function<void(float)> update);
};

} // namespace game
