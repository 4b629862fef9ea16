#pragma once

#include "engine/core/Event.h"

#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

namespace game {

// Something units can aim at: a unit, a projectile in flight, a dummy, a destructible. Only
// components implement it, so that a TargetRef can tell when one is gone.
class ITarget {
public:
    virtual ~ITarget() = default;

    // Raised when the target dies or ends; aimers drop it then.
    virtual engine::Event<>& OnDie() = 0;
    virtual glm::vec3 GetPosition() const = 0;
    virtual glm::vec3 GetForward() const = 0;
    virtual glm::vec3 GetCenter() const = 0;
    virtual engine::Collider* GetCollider() const = 0; // may be null
    virtual float GetCurrentSpeed() const = 0;         // along its forward, for aiming ahead
    virtual bool CanBeTarget() const = 0;
};

} // namespace game
