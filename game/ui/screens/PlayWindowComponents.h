#pragma once

namespace game {

// Makes the windows of play (the behaviour controls and the fever meter) and the state button
// available to templates and known to the window manager.
void RegisterPlayWindowComponents();

} // namespace game
