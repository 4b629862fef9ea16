#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/input/InputInjector.h"

#include <functional>

namespace engine {

// Turns the events of a frame into the input state at its start: first the platform's events
// (the event pump the window installs), then the script of the injector, then Input::BeginFrame.
// Adding it resets the input state, so a new world starts with nothing held.
class InputSystem : public WorldSystem {
public:
    InputInjector& injector() { return _injector; }
    // Called at the start of every frame to queue the platform's events; empty headless.
    void SetEventPump(std::function<void()> pump) { _pump = std::move(pump); }

    void OnAdded() override;
    void OnFrameBegin() override;

private:
    InputInjector _injector;
    std::function<void()> _pump;
};

} // namespace engine
