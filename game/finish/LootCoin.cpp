/*
 * Runs a thrown piece through one chain of routines: Move draws a random velocity and starts
 * Moving, which awaits the hops one after another, then the flight into the agent, and destroys
 * the object at the end. Update turns the piece separately, for as long as _spinning is set. Until
 * Move is called the piece neither travels nor spins.
 */
#include "game/finish/LootCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "game/util/Tween.h"
#include "game/weapons/OneShotEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace game {

void LootCoin::Reflect(engine::Reflector& r) {
    r.Field("destroyFx", _destroyFx);
    r.Field("angle", _angle);
    r.Field("angleForce", _angleForce);
    r.Field("gravity", _gravity);
    r.Field("minForce", _minForce);
    r.Field("maxForce", _maxForce);
}

glm::vec3 LootCoin::ThrowVelocity(float turn, float tilt, float speed) {
    const float a = glm::radians(turn);
    // (0, 0, -1) about the vertical: x' = x cos a - z sin a, z' = x sin a + z cos a.
    const glm::vec3 flat{std::sin(a), 0.0f, -std::cos(a)};
    const float up = glm::radians(std::clamp(tilt, 0.0f, 90.0f));
    // Both parts are at right angles, so the length is already about 1. Turn 0, tilt 80 and speed
    // 5 give about (0, 4.92, -0.87).
    const glm::vec3 direction = std::cos(up) * flat + glm::vec3(0.0f, std::sin(up), 0.0f);
    return glm::normalize(direction) * speed;
}

void LootCoin::Move() {
    // A second call during the throw would start another routine setting the same position.
    if (_moving) {
        return;
    }
    _moving = true;
    _spinning = true;
    const glm::vec3 velocity =
        ThrowVelocity(engine::Random::Range(-_angle / 2.0f, _angle / 2.0f), _angleForce,
                      engine::Random::Range(_minForce, _maxForce));
    StartRoutine(Moving(velocity));
}

void LootCoin::Update() {
    if (_spinning) {
        transform().Rotate({0.0f, 1.0f, 0.0f}, SPIN * engine::Time::deltaTime());
    }
}

engine::Routine LootCoin::Moving(glm::vec3 velocity) {
    float scale = 1.0f;
    // The scales are 1, 0.5, 0.25 and 0.125; half the speed rises to a quarter of the height, as
    // height goes with the square of the speed.
    for (int hop = 0; hop < HOPS; ++hop, scale *= 0.5f) {
        co_await Hop(velocity * scale);
        ++_hopsDone;
    }
    co_await FlyIntoAgent();
    _spinning = false;
    if (_destroyFx) {
        OneShotEffect::Spawn(*_destroyFx, gameObject().parent(), transform().position(),
                             _destroyFx->nodes().front().rotation);
    }
    _moving = false;
    engine::Destroy(gameObject());
}

engine::Routine LootCoin::Hop(glm::vec3 velocity) {
    // Each hop starts where the last one ended, so the bounces travel on along the track.
    const glm::vec3 start = transform().position();
    const engine::LayerMask road = engine::LayerMask::FromNames({"Road"});
    float clock = 0.0f;
    // The clock runs at 2.5 times game time, so its limit of 3 is reached after about 1.2 seconds.
    while (clock <= MAX_HOP_CLOCK) {
        const glm::vec3 before = transform().position();
        const glm::vec3 now =
            start + glm::vec3(velocity.x * clock,
                              velocity.y * clock - 0.5f * _gravity * clock * clock,
                              velocity.z * clock);
        transform().SetPosition(now);
        // Only a falling piece can land. At clock 0 the position equals the start, so a hop that
        // begins on the road does not end on its first step.
        const bool landed = now.y < before.y &&
                            engine::Physics::Raycast(now, {0.0f, -1.0f, 0.0f}, ROAD_PROBE, road);
        clock += HOP_CLOCK_RATE * engine::Time::deltaTime();
        co_await engine::NextFrame{};
        // Checked after the wait, so that the landing position lasts a frame before the next hop
        // begins.
        if (landed) {
            co_return;
        }
    }
}

// The agent's centre is read again at every step, as it rides on; without an agent the piece
// ends where it is.
engine::Routine LootCoin::FlyIntoAgent() {
    TargetLocator* registry = TargetLocator::Find(world());
    engine::Ref<Unit> agent(registry ? registry->GetPlayer() : nullptr);
    if (!agent) {
        co_return;
    }
    const glm::vec3 from = transform().position();
    co_await Tween::Animate(FLY_TIME, [this, from, agent](float t) {
        if (agent) {
            transform().SetPosition(glm::mix(from, agent->GetCenter(), t));
        }
    });
    _reachedAgent = true;
}

} // namespace game
