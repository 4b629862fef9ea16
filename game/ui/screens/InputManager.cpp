#include "game/ui/screens/InputManager.h"

#include "engine/input/Input.h"

namespace game {

namespace {

constexpr const char* HOLD_BUTTON = "Jump";

// The finger that lands this frame while no other is down, as a phone's first touch stands for
// the mouse's button; -1 when none does.
int FirstFingerDown(glm::vec2& position) {
    int landed = -1;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.fingerId == 0) {
            continue; // the mouse
        }
        if (touch.phase == engine::TouchPhase::Moved ||
            touch.phase == engine::TouchPhase::Stationary) {
            return -1; // another finger is down already
        }
        if (touch.phase == engine::TouchPhase::Began && landed < 0) {
            landed = touch.fingerId;
            position = touch.position;
        }
    }
    return landed;
}

// Where a pointer is (or was lifted) this frame; the mouse's position for the keys.
glm::vec2 PositionOf(int pointer) {
    if (pointer > 0) {
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.fingerId == pointer) {
                return touch.position;
            }
        }
    }
    return engine::Input::mousePosition();
}

} // namespace

void InputManager::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (!_hold) {
        int pointer = -1;
        glm::vec2 position = Input::mousePosition();
        bool down = false;
        if (Input::GetPointerDown(0)) {
            pointer = 0;
            down = true;
        } else if (const int finger = FirstFingerDown(position); finger > 0) {
            pointer = finger;
            down = true;
        } else if (Input::GetButtonDown(HOLD_BUTTON) || Input::GetKeyDown(KeyCode::Space)) {
            down = true;
        }
        if (down) {
            _hold = true;
            _pointer = pointer;
            OnHoldStart.Invoke(position);
        }
        return;
    }
    const bool up = Input::GetPointerUp(0) || (_pointer > 0 && Input::GetPointerUp(_pointer)) ||
                    Input::GetButtonUp(HOLD_BUTTON) || Input::GetKeyUp(KeyCode::Space);
    if (up) {
        const glm::vec2 position = PositionOf(_pointer);
        _hold = false;
        _pointer = -1;
        OnHoldEnd.Invoke(position);
    }
}

} // namespace game
