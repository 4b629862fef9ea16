#pragma once

namespace game {

// Makes the game's windows available to templates and known to the window manager, each under
// its class name (the name its row of the stacking table has).
void RegisterScreenComponents();

} // namespace game
