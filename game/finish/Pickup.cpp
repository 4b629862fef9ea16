/*
 * Gives pickups their idle spin, their one-time claim and their flight to a counter. Awake and
 * Start set the start position and the upright pose, and Update turns the pickup until
 * FlyToCounter stops it. From then on the Flight routine moves and tumbles it, and hands control
 * back through the arrive callback.
 */
#include "game/finish/Pickup.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/finish/CounterPoints.h"
#include "game/util/Tween.h"
#include "game/weapons/OneShotEffect.h"

#include <cmath>

#include <glm/common.hpp>

namespace game {

namespace {
constexpr float FRAMES_PER_SECOND = 60.0f; // the frame the designers' turns are given for
constexpr float EFFECT_TIME = 2.0f;

// Quadratic ease-in-out over [0, 1].
float EaseInOutQuad(float t) {
    // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
}
} // namespace

void Pickup::Reflect(engine::Reflector& r) {
    r.Field("minSpeed", _minSpeed);
    r.Field("maxSpeed", _maxSpeed);
    r.Field("rotateSpeed", _rotateSpeed);
}

void Pickup::Awake() {
    _startPos = transform().position();
}

void Pickup::Start() {
    transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    _spinning = true;
}

void Pickup::Update() {
    if (_spinning) {
        // The default of 3 degrees a frame comes to 180 degrees a second at any frame rate.
        transform().Rotate({0.0f, 0.0f, 1.0f},
                           _rotateSpeed * FRAMES_PER_SECOND * engine::Time::deltaTime());
    }
}

bool Pickup::TryCollect() {
    if (_isCollected) {
        return false;
    }
    _isCollected = true;
    return true;
}

float Pickup::DepthFromStart() const {
    const engine::Camera* camera = engine::Camera::main();
    // The 0 given without a camera is not used by FlyToCounter, which then arrives at once.
    return camera ? std::abs(_startPos.z - camera->transform().position().z) : 0.0f;
}

void Pickup::PlayEffectHere(const engine::Template* effect) {
    if (effect) {
        OneShotEffect::Spawn(*effect, gameObject().parent(), transform().position(),
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), EFFECT_TIME);
    }
}

void Pickup::FlyToCounter(const std::string& windowType, float depth,
                          std::function<void()> arrive) {
    StopSpin();
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        // Here the callback runs before FlyToCounter returns, so a caller must not count on the
        // pickup after the call.
        arrive();
        return;
    }
    const glm::vec2 point = CounterPoints::ViewportPoint(windowType);
    // The target is fixed in the world at this moment; the flight does not follow a camera that
    // moves on.
    const glm::vec3 target = camera->ViewportToWorldPoint({point.x, point.y, depth});
    _isFlying = true;
    StartRoutine(Flight(target, engine::Random::Range(_minSpeed, _maxSpeed), std::move(arrive)));
}

engine::Routine Pickup::Flight(glm::vec3 target, float tumble, std::function<void()> arrive) {
    const glm::vec3 from = transform().position();
    co_await Tween::Animate(FLIGHT_TIME, [this, from, target, tumble](float t) {
        transform().SetPosition(glm::mix(from, target, EaseInOutQuad(t)));
        transform().Rotate({1.0f, 0.0f, 0.0f},
                           tumble * FRAMES_PER_SECOND * engine::Time::deltaTime());
    });
    // Cleared before the callback, which may destroy this pickup, as Key's does; nothing may touch
    // the members after it.
    _isFlying = false;
    arrive();
}

} // namespace game
