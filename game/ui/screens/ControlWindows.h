#pragma once

#include "game/ui/screens/ControlType.h"
#include "game/ui/screens/ControlWindow.h"

namespace game {

class WindowsController;

// The window of each control scheme (buttons StateChangeWindow, slider SliderControlWindow,
// hold HoldControlWindow), for whoever runs a level (the session, the level, the duel).

// Shows the scheme's window with the agent's behaviours and gives it; the caller wires its
// OnButtonClick after this, as showing drops earlier listeners. A value that names no scheme is
// an error line and no window.
ControlWindow* ShowControlWindow(WindowsController& windows, ControlType type,
                                 const StateList& states, Unit* agent);
// Closes the scheme's window, if one is up.
void CloseControlWindow(WindowsController& windows, ControlType type);

} // namespace game
