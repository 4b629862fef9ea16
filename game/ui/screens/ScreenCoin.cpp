/*
 * Animates one coin with two independent parts: Update owns the rotation, while the Fly routine
 * owns position and scale. MoveToCounter starts Fly once, and _flying is never cleared because the
 * flight ends by destroying the object.
 */
#include "game/ui/screens/ScreenCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

void ScreenCoin::MoveToCounter(const glm::vec3& target, const glm::vec3& arrivalScale) {
    if (_flying) {
        return;
    }
    _flying = true;
    StartRoutine(Fly(target, arrivalScale));
}

void ScreenCoin::Update() {
    _spin += SPIN_SPEED * engine::Time::deltaTime();
    // The tilt is applied first and the spin after it, so the coin turns about the parent's y axis
    // whatever its lean.
    transform().SetLocalRotation(glm::angleAxis(_spin, glm::vec3(0.0f, 1.0f, 0.0f)) * _tilt);
}

// An arc that bends off the straight line, slow to leave and quick to arrive, as if the counter
// pulled the coin in.
engine::Routine ScreenCoin::Fly(glm::vec3 target, glm::vec3 arrivalScale) {
    const glm::vec3 start = transform().localPosition();
    const glm::vec3 startScale = transform().localScale();
    const glm::vec3 line = target - start;
    // A quarter of the line, turned 90 degrees in the xy plane: for a line of (100, 0, 0) the bend
    // point is (50, 25, 0) from the start.
    const glm::vec3 side = glm::vec3(-line.y, line.x, 0.0f) * 0.25f;
    const glm::vec3 bend = start + line * 0.5f + side;
    float elapsed = 0.0f;
    while (elapsed < FLIGHT_TIME) {
        const float t = elapsed / FLIGHT_TIME;
        const float eased = t * t;
        const float u = 1.0f - eased;
        // A quadratic Bezier curve through the squared time. Halfway through the flight, eased is
        // 0.25, so start, bend and target weigh 0.5625, 0.375 and 0.0625.
        transform().SetLocalPosition(u * u * start + 2.0f * u * eased * bend +
                                     eased * eased * target);
        transform().SetLocalScale(glm::mix(startScale, arrivalScale, eased));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    transform().SetLocalPosition(target);
    // Listeners are told before the object is destroyed, while the coin still exists.
    OnArrive.Invoke();
    engine::Destroy(&gameObject());
}

} // namespace game
