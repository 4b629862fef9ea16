#pragma once

#include "engine/geometry/Bounds.h"

#include <optional>

namespace engine {

class GameObject;

// The box around everything an object tree draws.
class RenderBounds {
public:
    // The union of the bounds of the visible renderers in the tree (inactive objects and
    // disabled renderers count when includeHidden is set); empty when nothing draws.
    static std::optional<Bounds> Of(const GameObject& root, bool includeHidden = false);
};

} // namespace engine
