/*
 * Collects queued events into per-frame key and pointer state, which the static readers then
 * report. Enqueue only stores an event; BeginFrame clears the last frame's edges, drops lifted
 * pointers and applies the queue in order, so what the readers see holds still between two
 * BeginFrame calls unless Reset intervenes. Named buttons sit on top: a name finds a binding,
 * whose keys and pointer 0 go through the same readers. Everything shares one static InputState
 * without a lock, so calls belong on one thread.
 */
#include "engine/input/Input.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

#include <array>
#include <cstddef>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// held carries over from frame to frame, while down and up are edges that BeginFrame clears.
struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

// An entry lives from the press until the first BeginFrame after the lift, so being in the map
// does not mean being held.
struct PointerState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool moved = false;
    glm::vec2 position{0.0f};
    glm::vec2 frameStart{0.0f}; // position at the start of the frame, for the delta
};

// The keys and pointer 0 are alternatives: one of them is enough. A binding with neither reads
// false without a warning, as its name is defined.
struct Binding {
    std::vector<KeyCode> keys;
    bool pointer0 = false;
};

// The one input state of the run: input comes from one window.
struct InputState {
    std::array<KeyState, static_cast<std::size_t>(KeyCode::Count)> keys{};
    std::map<int, PointerState> pointers;
    // Kept apart from the pointer entries, because pointer 0 has no entry while the mouse merely
    // hovers.
    glm::vec2 mousePosition{0.0f};
    std::vector<InputEvent> queue;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Binding, std::less<>> buttons;
    std::set<std::string, std::less<>> warned; // unknown button names already reported

    InputState() { ResetBindings(); }
    void ResetBindings() {
        buttons.clear();
        buttons["Jump"] = Binding{{KeyCode::Space}, false};
    }
};

InputState& State() {
    static InputState state;
    return state;
}

// Null for None and for values outside the table; a negative value becomes a huge index and is
// caught too. Readers turn null into false.
const KeyState* Key(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    if (key == KeyCode::None || index >= State().keys.size()) {
        return nullptr;
    }
    return &State().keys[index];
}

// Uses find, not operator[], since an entry created by reading would be counted by touchCount.
const PointerState* Pointer(int pointer) {
    const auto& pointers = State().pointers;
    const auto found = pointers.find(pointer);
    return found == pointers.end() ? nullptr : &found->second;
}

void Apply(const InputEvent& event) {
    InputState& s = State();
    switch (event.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: {
        const auto index = static_cast<std::size_t>(event.key);
        if (event.key == KeyCode::None || index >= s.keys.size()) {
            return;
        }
        KeyState& key = s.keys[index];
        // Only a change of held sets an edge, so a repeated KeyDown does nothing. The opposite
        // edge is kept: a release and a new press in one batch leave held, down and up all true.
        if (event.kind == InputEvent::Kind::KeyDown && !key.held) {
            key.held = true;
            key.down = true;
        } else if (event.kind == InputEvent::Kind::KeyUp && key.held) {
            key.held = false;
            key.up = true;
        }
        // Returns instead of breaking: key events carry pointer 0 and position (0, 0), which would
        // otherwise overwrite mousePosition below.
        return;
    }
    case InputEvent::Kind::PointerDown: {
        PointerState& p = s.pointers[event.pointer];
        // A pointer lifted earlier in the same batch still has its entry; a new press reuses it,
        // with up still set and frameStart moved to the new position.
        if (!p.held) {
            p.held = true;
            p.down = true;
            p.position = p.frameStart = event.position;
        }
        break;
    }
    case InputEvent::Kind::PointerMove: {
        auto found = s.pointers.find(event.pointer);
        if (found != s.pointers.end()) {
            // Sticky for the frame: moving away and back still counts as moved, though the delta
            // is zero.
            found->second.moved = found->second.moved || found->second.position != event.position;
            found->second.position = event.position;
        }
        break;
    }
    case InputEvent::Kind::PointerUp: {
        auto found = s.pointers.find(event.pointer);
        if (found != s.pointers.end() && found->second.held) {
            found->second.held = false;
            found->second.up = true;
            found->second.position = event.position;
        }
        break;
    }
    }
    if (event.pointer == 0) {
        s.mousePosition = event.position;
    }
}

// The result points into the bindings map, so it must not be kept across LoadButtons or Reset.
const Binding* FindButton(std::string_view name) {
    InputState& s = State();
    const auto found = s.buttons.find(name);
    if (found != s.buttons.end()) {
        return &found->second;
    }
    // The insertion succeeds only the first time, which limits the warning to one per name until
    // the set is cleared.
    if (s.warned.emplace(name).second) {
        Log::Warning("Input button \"" + std::string(name) + "\" is not defined");
    }
    return nullptr;
}

// Each key is tested on its own. With space and up bound, pressing up while space is held makes
// GetButtonDown true again, and letting go of one makes GetButtonUp true while GetButton stays
// true.
template <class KeyRead, class PointerRead>
bool ReadButton(std::string_view name, KeyRead readKey, PointerRead readPointer) {
    const Binding* binding = FindButton(name);
    if (!binding) {
        return false;
    }
    for (KeyCode key : binding->keys) {
        if (readKey(key)) {
            return true;
        }
    }
    return binding->pointer0 && readPointer(0);
}

} // namespace

bool Input::GetKey(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->held;
}
bool Input::GetKeyDown(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->down;
}
bool Input::GetKeyUp(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->up;
}

bool Input::GetMouseButton(int button) {
    return button == 0 && GetPointer(0);
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && GetPointerDown(0);
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && GetPointerUp(0);
}
glm::vec2 Input::mousePosition() {
    return State().mousePosition;
}

bool Input::GetPointer(int pointer) {
    const PointerState* p = Pointer(pointer);
    return p && p->held;
}
bool Input::GetPointerDown(int pointer) {
    const PointerState* p = Pointer(pointer);
    return p && p->down;
}
bool Input::GetPointerUp(int pointer) {
    const PointerState* p = Pointer(pointer);
    return p && p->up;
}

int Input::touchCount() {
    return static_cast<int>(State().pointers.size());
}

Touch Input::GetTouch(int index) {
    const auto& pointers = State().pointers;
    if (index < 0 || index >= static_cast<int>(pointers.size())) {
        return {};
    }
    auto it = pointers.begin();
    std::advance(it, index);
    const PointerState& p = it->second;
    Touch touch;
    touch.fingerId = it->first;
    touch.position = p.position;
    // A frame that starts at (100, 200) and ends at (110, 195) gives (10, -5); in the frame of the
    // press the delta is zero even if the pointer also moved.
    touch.deltaPosition = p.down ? glm::vec2(0.0f) : p.position - p.frameStart;
    // The order decides when several flags are set: a tap pressed and lifted within one frame
    // reports Began, and GetPointerUp still shows the lift.
    touch.phase = p.down    ? TouchPhase::Began
                  : p.up    ? TouchPhase::Ended
                  : p.moved ? TouchPhase::Moved
                            : TouchPhase::Stationary;
    return touch;
}

bool Input::GetButton(std::string_view name) {
    return ReadButton(name, GetKey, GetPointer);
}
bool Input::GetButtonDown(std::string_view name) {
    return ReadButton(name, GetKeyDown, GetPointerDown);
}
bool Input::GetButtonUp(std::string_view name) {
    return ReadButton(name, GetKeyUp, GetPointerUp);
}

void Input::SetButton(std::string name, std::vector<KeyCode> keys, bool pointer0) {
    State().buttons[std::move(name)] = Binding{std::move(keys), pointer0};
}

// Asks the map directly, so a missing name is not warned about.
bool Input::HasButton(std::string_view name) {
    return State().buttons.find(name) != State().buttons.end();
}

void Input::LoadButtons(std::string_view assetPath) {
    LoadButtonsFromJson(Assets::ReadText(std::string(assetPath)), assetPath);
}

// Reads every binding first, so that a broken file leaves the bindings as they were.
void Input::LoadButtonsFromJson(std::string_view text, std::string_view file) {
    const std::string where(file);
    const nlohmann::json json = JsonText::Parse(text, where);
    if (!json.is_object()) {
        throw AssetError(where, "", "", "expected an object of button names");
    }
    std::map<std::string, Binding, std::less<>> buttons;
    for (const auto& [name, keys] : json.items()) {
        if (name == "$comment") {
            continue;
        }
        if (!keys.is_array()) {
            throw AssetError(where, "", name, "expected a list of key names");
        }
        Binding binding;
        for (const auto& key : keys) {
            if (!key.is_string()) {
                throw AssetError(where, "", name,
                                 "expected a key name, got " + std::string(key.type_name()));
            }
            const std::string keyName = key.get<std::string>();
            if (keyName == "mouse 0") {
                binding.pointer0 = true;
            } else if (const auto code = KeyCodeFromName(keyName)) {
                binding.keys.push_back(*code);
            } else {
                throw AssetError(where, "", name, "unknown key \"" + keyName + "\"");
            }
        }
        buttons[name] = std::move(binding);
    }
    // A full replacement: the built-in "Jump" is gone unless the file defines it.
    State().buttons = std::move(buttons);
    State().warned.clear();
}

void Input::Enqueue(const InputEvent& event) {
    State().queue.push_back(event);
}

// The old edges must go before the queue is applied, or the new presses and releases would be
// wiped at once.
void Input::BeginFrame() {
    InputState& s = State();
    for (KeyState& key : s.keys) {
        key.down = key.up = false;
    }
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        // Erasing here, not at the lift, leaves the up flag readable for one whole frame.
        if (!it->second.held) {
            it = s.pointers.erase(it);
            continue;
        }
        it->second.down = it->second.up = it->second.moved = false;
        it->second.frameStart = it->second.position;
        ++it;
    }
    // Events queued while applying (none today) wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(s.queue);
    for (const InputEvent& event : events) {
        Apply(event);
    }
}

void Input::Reset() {
    InputState& s = State();
    s.keys = {};
    s.pointers.clear();
    s.mousePosition = glm::vec2(0.0f);
    s.queue.clear();
    s.warned.clear();
    s.ResetBindings();
}

} // namespace engine
