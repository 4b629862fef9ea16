/*
 * Queues pumped events, then scripted ones, before BeginFrame applies both, so neither waits
 * another frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

void InputSystem::OnAdded() {
    Input::Reset();
}

void InputSystem::OnFrameBegin() {
    if (_pump) {
        _pump();
    }
    _injector.Feed(world().timeState().frameCount);
    Input::BeginFrame();
}

} // namespace engine
