#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>

namespace game {

// How a projectile moves: its projectile calls TickUpdate once a frame with the frame's time.
class BaseProjectileMovement : public engine::Component {
public:
    glm::vec3 Position() const { return transform().position(); }
    virtual void TickUpdate(float deltaTime) = 0;
};

} // namespace game
