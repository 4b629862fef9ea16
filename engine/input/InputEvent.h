#pragma once

#include "engine/input/KeyCode.h"

#include <glm/vec2.hpp>

namespace engine {

// One thing the player did, as the window reports it or a test or the autoplay driver injects
// it. Both go through Input::Enqueue and take effect at the start of the next frame, so injected
// input is indistinguishable from real input.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };

    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None; // key events
    int pointer = 0;             // pointer events: 0 is the mouse's left button, 1.. touch fingers
    glm::vec2 position{0.0f};    // pointer events: screen pixels, origin at the bottom left

    static InputEvent KeyDown(KeyCode key) { return {Kind::KeyDown, key, 0, {}}; }
    static InputEvent KeyUp(KeyCode key) { return {Kind::KeyUp, key, 0, {}}; }
    static InputEvent PointerDown(int pointer, glm::vec2 position) {
        return {Kind::PointerDown, KeyCode::None, pointer, position};
    }
    static InputEvent PointerMove(int pointer, glm::vec2 position) {
        return {Kind::PointerMove, KeyCode::None, pointer, position};
    }
    static InputEvent PointerUp(int pointer, glm::vec2 position) {
        return {Kind::PointerUp, KeyCode::None, pointer, position};
    }
};

} // namespace engine
