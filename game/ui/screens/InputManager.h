#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <glm/vec2.hpp>

namespace game {

// The player's touch as one hold: it starts when the primary pointer goes down (the mouse's
// button, or on a phone the first finger to land while no other is down), or the "Jump" button
// or the space bar is pressed, and ends when that pointer, "Jump" or space is let go. Both
// report the pointer's screen position (pixels, origin bottom left).
class InputManager : public engine::Component {
public:
    engine::Event<glm::vec2> OnHoldStart;
    engine::Event<glm::vec2> OnHoldEnd;

    bool hold() const { return _hold; }

    void Update() override;

private:
    bool _hold = false;
    int _pointer = -1; // the pointer that started the hold, -1 for a key
};

} // namespace game
