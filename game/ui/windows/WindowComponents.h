#pragma once

namespace game {

// Makes the window manager, the background and the tap receiver available to templates, and
// the window set to data assets.
void RegisterWindowComponents();

} // namespace game
