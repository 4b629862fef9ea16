#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "game/movement/JumpCurve.h"

#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class Reflector;
}

namespace game {

// A jump between two fixed world points, as a trampoline keeps it: the arc of JumpArc from
// startPosition to finishPosition, `height` high, with an optional effect where it lands.
// Plain data, embedded in its trampoline; the trampoline hands the movement a copy at each
// launch, so the arc a unit flies is the one it was launched on.
class JumpTrajectory : public JumpCurve {
public:
    float height = 0.0f;
    glm::vec3 startPosition{0.0f};             // world
    glm::vec3 finishPosition{0.0f};            // world; the arc ends 0.1 above it
    engine::AssetRef<engine::Template> landFx; // spawned at the landing; none: nothing

    glm::vec3 GetLerpPoint(float t) const; // the arc's point at t in [0, 1]

    // JumpCurve.
    glm::vec3 GetPoint(float t) const override { return GetLerpPoint(t); }
    float GetDistance() const override;
    std::shared_ptr<engine::Template> LandEffect() const override { return landFx.shared(); }

    void Reflect(engine::Reflector& r);
};

} // namespace game
