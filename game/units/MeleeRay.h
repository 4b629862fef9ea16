#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

namespace game {

// Whether a melee blow can reach: a ray from the centre of the striker's collider (its position
// without one) toward `point`, at most `reach` long, against every layer ordinarily hit. The
// striker's own collider is not in the way, since a ray passes out of the collider it starts in.
// Gives where the ray struck, or nothing when it met nothing.
std::optional<glm::vec3> MeleeRay(const engine::Collider* striker, const glm::vec3& strikerPosition,
                                  const glm::vec3& point, float reach);

} // namespace game
