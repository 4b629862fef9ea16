#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace game {

// An effect made from its template for one showing (a blast, a burst of splinters): placed,
// played and removed once it has played, so that effects do not pile up over a level.
class OneShotEffect {
public:
    // How long an effect stays when its template has no particle system to time it.
    static constexpr float FALLBACK_LIFETIME = 2.0f;

    // Makes the effect under parent (a root when null) at a world pose and plays it; it goes
    // after `lifetime` seconds, or when its particles have played out when lifetime < 0. A
    // template that cannot be built is an error line naming it and what was being made, and
    // gives null: a broken effect never stops the break or the blast it decorates.
    static engine::GameObject* Spawn(const engine::Template& effect, engine::GameObject* parent,
                                     const glm::vec3& position, const glm::quat& rotation,
                                     float lifetime = -1.0f);
};

} // namespace game
