#pragma once

#include "engine/ui/Selectable.h"

namespace game {

// A window's handler on a button's click, subscribed once however often the window binds it
// (remove, then add), and taken away again when the window goes.
template <class W> void BindClick(engine::Button* button, W* window, void (W::*handler)()) {
    if (button) {
        button->onClick.Remove(window, handler);
        button->onClick.Add(window, handler);
    }
}

template <class W> void UnbindClick(engine::Button* button, W* window, void (W::*handler)()) {
    if (button) {
        button->onClick.Remove(window, handler);
    }
}

} // namespace game
