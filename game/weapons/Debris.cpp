/*
 * Recurses depth first through the children; an object without children ends its branch.
 */
#include "game/weapons/Debris.h"

#include "engine/core/GameObject.h"

namespace game {

void Debris::Make(engine::GameObject& object) {
    object.SetLayer(LAYER);
    for (const auto& child : object.children()) {
        Make(*child);
    }
}

} // namespace game
