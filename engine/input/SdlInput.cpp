/*
 * Translates SDL events into engine input events, with nullopt for those that give no input. Keys
 * are mapped by KeyFromSdl, the mouse becomes pointer 0, and fingers take ids from a table that
 * lives across calls. Because of that table, finger events must be passed once and in order, so
 * that a release frees the id its press took.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <cstdint>
#include <map>

namespace engine {

namespace {

// Touch fingers get small pointer ids (1, 2, ...) for as long as they are down.
int PointerForFinger(SDL_FingerID finger, bool release) {
    static std::map<SDL_FingerID, int> ids;
    auto found = ids.find(finger);
    int id = 0;
    if (found != ids.end()) {
        id = found->second;
    } else {
        // Finds the lowest free id. The map is ordered by finger, not by id, so a raised id may
        // equal one already passed, and the scan repeats until a full pass finds no match: with
        // ids 2 and 1 in map order, the passes raise 1 to 2, then 2 to 3, and the third confirms
        // 3.
        id = 1;
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [f, used] : ids) {
                if (used == id) {
                    taken = true;
                    ++id;
                }
            }
        }
        ids[finger] = id;
    }
    // Erased only after the id is read, so the release event still carries it and the next finger
    // can reuse it.
    if (release) {
        ids.erase(finger);
    }
    return id;
}

} // namespace

KeyCode SdlInput::KeyFromSdl(int key) {
    // Letters, digits and F1 to F12 are consecutive in both SDL and KeyCode, so an offset is
    // enough: SDLK_c is 2 past SDLK_a, giving A + 2 = C.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& event, int width, int height) {
    // SDL's y grows downward, so it is flipped: at height 960, y = 100 becomes 860.
    const auto screen = [height](float x, float y) {
        return glm::vec2(x, static_cast<float>(height) - y);
    };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) {
            return std::nullopt;
        }
        const KeyCode key = KeyFromSdl(event.key.keysym.sym);
        if (key == KeyCode::None) {
            return std::nullopt;
        }
        return event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID. Without this test a
        // finger would act as pointer 0 and as its own pointer.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
            return std::nullopt;
        }
        const glm::vec2 at = screen(float(event.button.x), float(event.button.y));
        return event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(0, at)
                                                 : InputEvent::PointerUp(0, at);
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return std::nullopt;
        }
        return InputEvent::PointerMove(0, screen(float(event.motion.x), float(event.motion.y)));
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // SDL gives finger positions as fractions of the window: (0.5, 0.25) in 540 x 960 scales
        // to (270, 240) and flips to (270, 720).
        const glm::vec2 at =
            screen(event.tfinger.x * float(width), event.tfinger.y * float(height));
        const int pointer = PointerForFinger(event.tfinger.fingerId, event.type == SDL_FINGERUP);
        if (event.type == SDL_FINGERDOWN) {
            return InputEvent::PointerDown(pointer, at);
        }
        if (event.type == SDL_FINGERUP) {
            return InputEvent::PointerUp(pointer, at);
        }
        return InputEvent::PointerMove(pointer, at);
    }
    default:
        return std::nullopt;
    }
}

} // namespace engine
