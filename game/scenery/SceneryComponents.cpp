/*
 * Ties the two scenery component classes to the type names under which they are registered with
 * the engine.
 */
#include "game/scenery/SceneryComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/scenery/SceneAppearance.h"
#include "game/scenery/SceneryRow.h"

namespace game {

void RegisterSceneryComponents() {
    engine::RegisterComponent<SceneAppearance>("SceneAppearance");
    engine::RegisterComponent<SceneryRow>("SceneryRow");
}

} // namespace game
