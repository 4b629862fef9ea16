#include "game/ui/windows/WindowSet.h"

namespace game {

// Walks the templates in order and gives the first whose root has a wanted component type.
const engine::Template*
WindowSet::FindTemplate(const std::function<bool(std::type_index)>& isWanted) const {
    for (const engine::AssetRef<engine::Template>& entry : windows) {
        const engine::Template* source = entry.get();
        if (!source || source->nodes().empty()) {
            continue;
        }
        for (const engine::Template::ComponentPart& part : source->nodes().front().components) {
            if (part.info && isWanted(part.info->type)) {
                return source;
            }
        }
    }
    return nullptr;
}

} // namespace game
