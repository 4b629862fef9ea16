#pragma once

namespace game {

// Registers the cross-promotion components (and the engine's video player) by name, for
// templates and content checks; called from the executable's module list.
void RegisterCrossPromoComponents();

} // namespace game
