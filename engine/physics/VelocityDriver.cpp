/*
 * Each fixed step first measures the velocity the body arrived with, then overwrites its
 * horizontal part, so the errors show what happened since the previous step's write.
 */
#include "engine/physics/VelocityDriver.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VelocityDriver::FixedUpdate() {
    auto* body = GetComponent<Rigidbody>();
    if (body == nullptr) {
        return;
    }
    const glm::vec3 v = body->velocity();
    if (_driven >= _settleTime) {
        // The larger of the two axis errors, not their length: 3 off in x and 4 off in z records
        // 4.
        const float error = std::max(std::abs(v.x - _velocity.x), std::abs(v.z - _velocity.z));
        _largestSpeedError = std::max(_largestSpeedError, error);
        _largestVerticalSpeed = std::max(_largestVerticalSpeed, std::abs(v.y));
    }
    _driven += Time::fixedDeltaTime();
    body->SetVelocity({_velocity.x, v.y, _velocity.z});
}

void VelocityDriver::Reflect(Reflector& r) {
    r.Field("velocity", _velocity);
    r.Field("settleTime", _settleTime);
    r.Field("largestSpeedError", _largestSpeedError);
    r.Field("largestVerticalSpeed", _largestVerticalSpeed);
}

} // namespace engine
