#pragma once

#include "engine/input/InputEvent.h"

#include <optional>

union SDL_Event;

namespace engine {

// The window's events as input events: keys, the mouse's left button and motion as pointer 0,
// touch fingers as pointers 1 and up. Positions become screen pixels with the origin at the
// bottom left of a window of the given size.
class SdlInput {
public:
    static std::optional<InputEvent> Translate(const SDL_Event& event, int width, int height);
    static KeyCode KeyFromSdl(int sdlKeycode);
};

} // namespace engine
