#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// How a pointer (a touch finger, or the mouse's left button as pointer 0) changed this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

// A pointer that is down this frame or was lifted this frame.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // screen pixels, origin at the bottom left
    glm::vec2 deltaPosition{0.0f}; // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// What the player holds, pressed and let go this frame: keys, pointers and the named buttons
// of content ("Jump" is the space bar). The state changes only at the start of a frame
// (BeginFrame, run by the InputSystem), from the events queued since the last one: a key pressed
// and released between two frames is both down and up in the next one, and not held.
class Input {
public:
    // Keys.
    static bool GetKey(KeyCode key);     // held this frame
    static bool GetKeyDown(KeyCode key); // pressed since the previous frame
    static bool GetKeyUp(KeyCode key);   // released since the previous frame

    // The mouse's left button, which is pointer 0; other buttons are not tracked (false).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition(); // pointer 0's latest position, also while not pressed

    // Pointers by id (0 the mouse, 1.. touch fingers).
    static bool GetPointer(int pointer);
    static bool GetPointerDown(int pointer);
    static bool GetPointerUp(int pointer);
    // Pointers down or lifted this frame, in id order.
    static int touchCount();
    static Touch GetTouch(int index); // a default Touch when out of range

    // Named buttons. A name that no binding defines reads false and warns once.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Binds a name to keys and, optionally, pointer 0 (a later call replaces the binding).
    static void SetButton(std::string name, std::vector<KeyCode> keys, bool pointer0 = false);
    static bool HasButton(std::string_view name);
    // The bindings of content "Input/Buttons": {"Jump": ["space"], "Fire": ["mouse 0"]}; they
    // replace the current ones. A broken file or an unknown key name throws an AssetError.
    static void LoadButtons(std::string_view assetPath = BUTTONS_ASSET);
    static void LoadButtonsFromJson(std::string_view text, std::string_view file);
    static constexpr const char* BUTTONS_ASSET = "Input/Buttons";

    // Queues an event for the next BeginFrame: the one way in for the window, tests and autoplay.
    static void Enqueue(const InputEvent& event);
    // Starts a frame: drops last frame's presses and releases, applies the queued events.
    static void BeginFrame();
    // Forgets everything: state, queue, bindings (back to the built-in "Jump" on space).
    static void Reset();
};

} // namespace engine
