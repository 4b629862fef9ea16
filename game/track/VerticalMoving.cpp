/*
 * Moves an object up and down in a routine. Start fixes the two heights and refuses unusable
 * settings, then Move waits, picks a random point of the cycle and sets the position each frame
 * from HeightAt.
 */
#include "game/track/VerticalMoving.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/util/Log.h"

#include <cmath>
#include <cstdio>

namespace game {

VerticalMoving::VerticalMoving(const VerticalMoving& other)
    : engine::Component(other), distance(other.distance), time(other.time) {}

void VerticalMoving::Reflect(engine::Reflector& r) {
    r.Field("distance", distance);
    r.Field("time", time);
}

nlohmann::json VerticalMoving::DumpState() const {
    return {
        {"moving", _moving}, {"startY", _startY}, {"endY", _endY}, {"y", transform().position().y}};
}

void VerticalMoving::Start() {
    _startY = transform().position().y;
    _endY = _startY + distance;
    // Written as a negation so that a NaN time, which fails every comparison, is refused too.
    if (!(time > 0.0f) || !std::isfinite(time) || !std::isfinite(distance)) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "time %g, distance %g", static_cast<double>(time),
                      static_cast<double>(distance));
        Log::Error("VerticalMoving on \"" + gameObject().name() +
                   "\": a cycle needs a time above 0 and a finite distance (" + numbers +
                   "); it stays where it is");
        return;
    }
    StartRoutine(Move());
}

// Up over the first half of the cycle, down over the second.
float VerticalMoving::HeightAt(float t) const {
    // With time 4, distance 2 and a start at 0, half is 2: t = 1 gives 2 * 0.5 = 1 on the way up,
    // t = 3 gives 2 - 2 * (1.5 - 1) = 1 on the way down.
    const float half = time / 2.0f;
    if (t < half) {
        return _startY + (_endY - _startY) * (t / half);
    }
    return _endY + (_startY - _endY) * (t / half - 1.0f);
}

engine::Routine VerticalMoving::Move() {
    co_await engine::Seconds{START_DELAY};
    // x and z are taken once, after the pause, and written back every frame, so a later sideways
    // move by other code is undone.
    const glm::vec3 kept = transform().position();
    _t = engine::Random::Range(0.0f, time);
    _moving = true;
    while (true) {
        if (_t >= time) {
            _t = 0.0f;
        }
        transform().SetPosition({kept.x, HeightAt(_t), kept.z});
        _t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

} // namespace game
