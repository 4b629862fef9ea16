#pragma once

#include "engine/core/Event.h"

namespace game {

// A switch on the track that the agent's blade flips: on or off, and an event on every change.
// What it drives (a trampoline, say) listens to it; only components implement it.
class ILeverArm {
public:
    virtual ~ILeverArm() = default;

    virtual bool IsActive() const = 0;
    // Raised with the new value each time the switch flips.
    virtual engine::Event<bool>& OnChangeState() = 0;
};

} // namespace game
