/*
 * Casts a single ray whose direction comes from the point but whose length is the reach alone, so
 * a hit may lie short of the point or beyond it.
 */
#include "game/units/MeleeRay.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <glm/geometric.hpp>

namespace game {

std::optional<glm::vec3> MeleeRay(const engine::Collider* striker, const glm::vec3& strikerPosition,
                                  const glm::vec3& point, float reach) {
    const glm::vec3 origin = striker ? striker->bounds().center : strikerPosition;
    const glm::vec3 toPoint = point - origin;
    const float length = glm::length(toPoint);
    // Written as negated comparisons so that a NaN length or reach is turned away too.
    if (!(length > 0.0f) || !(reach > 0.0f)) {
        return std::nullopt; // no direction to strike in, or no reach at all
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, toPoint / length, hit, reach)) {
        return std::nullopt;
    }
    return hit.point;
}

} // namespace game
