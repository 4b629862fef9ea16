/*
 * Keeps scripted input events sorted by frame and passes those that are due to Input's queue. The
 * press, move, release, hold and tap helpers all end in Add, which inserts in order; Feed relies
 * on that order to take and erase a prefix. Input::BeginFrame has to run after Feed for the events
 * to show in the same frame.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void InputInjector::PressKey(std::uint64_t frame, KeyCode key) {
    Add(frame, InputEvent::KeyDown(key));
}

void InputInjector::ReleaseKey(std::uint64_t frame, KeyCode key) {
    Add(frame, InputEvent::KeyUp(key));
}

void InputInjector::HoldKey(std::uint64_t frame, KeyCode key, std::uint64_t frames) {
    PressKey(frame, key);
    // A length of 0 counts as 1: pressed at frame 10, the key is released at 11.
    ReleaseKey(frame + std::max<std::uint64_t>(frames, 1), key);
}

void InputInjector::PressPointer(std::uint64_t frame, int pointer, glm::vec2 position) {
    Add(frame, InputEvent::PointerDown(pointer, position));
}

void InputInjector::MovePointer(std::uint64_t frame, int pointer, glm::vec2 position) {
    Add(frame, InputEvent::PointerMove(pointer, position));
}

void InputInjector::ReleasePointer(std::uint64_t frame, int pointer, glm::vec2 position) {
    Add(frame, InputEvent::PointerUp(pointer, position));
}

void InputInjector::Tap(std::uint64_t frame, glm::vec2 position, std::uint64_t frames) {
    PressPointer(frame, 0, position);
    ReleasePointer(frame + std::max<std::uint64_t>(frames, 1), 0, position);
}

void InputInjector::Add(std::uint64_t frame, const InputEvent& event) {
    // upper_bound inserts behind events of the same frame, which keeps their scripting order.
    const auto at =
        std::upper_bound(_pending.begin(), _pending.end(), frame,
                         [](std::uint64_t f, const Scheduled& s) { return f < s.frame; });
    _pending.insert(at, Scheduled{frame, event});
}

std::size_t InputInjector::Feed(std::uint64_t frame) {
    std::size_t count = 0;
    // Uses <= so that events scheduled for a frame already past still go out.
    while (count < _pending.size() && _pending[count].frame <= frame) {
        Input::Enqueue(_pending[count].event);
        ++count;
    }
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

} // namespace engine
