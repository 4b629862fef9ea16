#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

#include <vector>

namespace game {

// A rope drawn by a line renderer through the objects it runs through (a trap's tripwire, the
// rope a box hangs from), one line point per anchor, read every frame so that the rope follows
// anchors that sway or fall. Cutting it clears the drawing.
class RopeLine {
public:
    // Draws the rope through the anchors that still exist; nothing without a line or anchors.
    static void Draw(engine::LineRenderer* line,
                     const std::vector<engine::ObjectRef<engine::Transform>>& anchors);
    static void Clear(engine::LineRenderer* line);
};

} // namespace game
