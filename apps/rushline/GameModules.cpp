#include "apps/rushline/GameModules.h"

#include "engine/core/World.h"

namespace game {

// One line per layer, in the order the layers build on each other.
void RegisterModules() {}

// One line per engine system the game's world runs.
void SetUpWorld(engine::World& /*world*/) {}

} // namespace game
