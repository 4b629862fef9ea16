#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class Template;
}

namespace game {

// The arc a jump carries a unit along: a jump trigger on the track and a trampoline's trajectory
// each give one. The jump keeps the curve while it runs, so a curve that reads markers placed on
// the track holds them by Ref and reads them at every point.
class JumpCurve {
public:
    virtual ~JumpCurve() = default;

    virtual glm::vec3 GetPoint(float t) const = 0; // t from 0 (take-off) to 1 (landing)
    virtual float GetDistance() const = 0;         // the arc's length, which sets the jump's time
    // Spawned where the jump lands, or null for none.
    virtual std::shared_ptr<engine::Template> LandEffect() const { return nullptr; }
};

} // namespace game
