#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

// Drives the body on its object at a set velocity along world axes every physics step, keeping
// the vertical speed that gravity and the ground give it, as the game's runners are driven. It
// records how far the body's speed strayed from the set one between its steps (0 on a smooth
// road), which shows in the scene dump.
class VelocityDriver : public Component {
public:
    float largestSpeedError() const { return _largestSpeedError; }
    float largestVerticalSpeed() const { return _largestVerticalSpeed; }

    void FixedUpdate() override;
    void Reflect(Reflector& reflector) override;

private:
    glm::vec3 _velocity{0.0f, 0.0f, 10.0f}; // y is ignored: gravity owns it
    float _settleTime = 0.5f;               // seconds before the errors count
    float _driven = 0.0f;                   // seconds driven so far
    float _largestSpeedError = 0.0f;
    float _largestVerticalSpeed = 0.0f;
};

} // namespace engine
