#pragma once

#include "game/units/ITarget.h"

#include <glm/vec3.hpp>

namespace game {

// A target that the agent's melee breaks: walls, loot boxes, boxes on ropes, lever arms.
class IDestructible : public ITarget {
public:
    // Breaks it; point is where the melee ray struck.
    virtual void Destruct(const glm::vec3& point) = 0;
    // Walls score half a kill on the fever meter when they leave the registry; nothing else does.
    virtual bool IsWall() const { return false; }
};

} // namespace game
