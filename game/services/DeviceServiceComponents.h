#pragma once

namespace game {

// Registers the audio manager, the reviewer and the language chooser by name, and the check of
// the sound list, for templates and content checks; called from the executable's module list.
void RegisterDeviceServiceComponents();

} // namespace game
