/*
 * Merges the world boxes of an object tree's renderers into one box.
 */
#include "engine/render/RenderBounds.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

std::optional<Bounds> RenderBounds::Of(const GameObject& root, bool includeHidden) {
    std::optional<Bounds> total;
    for (Renderer* renderer : root.GetComponentsInChildren<Renderer>(includeHidden)) {
        if (!includeHidden && !renderer->enabled()) {
            continue;
        }
        const Bounds b = renderer->bounds();
        // The first box is taken as it is; growing a default Bounds instead would draw that box
        // into the union.
        if (total) {
            total->Encapsulate(b);
        } else {
            total = b;
        }
    }
    return total;
}

} // namespace engine
