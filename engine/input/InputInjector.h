#pragma once

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// A script of input for tests and the autoplay driver: events to queue at given frames
// (counted as Time::frameCount, 1 in the first frame). At the start of a frame the input system
// queues every event due by then through Input::Enqueue, the same path as the window's events,
// in the order they were scripted.
class InputInjector {
public:
    void PressKey(std::uint64_t frame, KeyCode key);
    void ReleaseKey(std::uint64_t frame, KeyCode key);
    // Down at frame, up frames later (at least one frame held).
    void HoldKey(std::uint64_t frame, KeyCode key, std::uint64_t frames = 1);

    void PressPointer(std::uint64_t frame, int pointer, glm::vec2 position);
    void MovePointer(std::uint64_t frame, int pointer, glm::vec2 position);
    void ReleasePointer(std::uint64_t frame, int pointer, glm::vec2 position);
    // A tap of pointer 0 (the mouse) held for frames.
    void Tap(std::uint64_t frame, glm::vec2 position, std::uint64_t frames = 1);

    void Add(std::uint64_t frame, const InputEvent& event);
    // Queues the events due at or before frame; returns how many.
    std::size_t Feed(std::uint64_t frame);
    bool empty() const { return _pending.empty(); }
    void Clear() { _pending.clear(); }

private:
    struct Scheduled {
        std::uint64_t frame;
        InputEvent event;
    };
    std::vector<Scheduled> _pending; // sorted by frame, stable in scripting order
};

} // namespace engine
