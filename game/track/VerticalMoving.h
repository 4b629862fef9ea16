#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <nlohmann/json.hpp>

namespace game {

// A platform (or anything) that bobs: after a pause of START_DELAY it rises `distance` above the
// height it started at and sinks back, in straight runs, once every `time` seconds, frame by
// frame. Its first cycle starts at a random point, so that a row of them does not move in step.
// A cycle of no time (or of no number) would divide by zero: such an object is reported and
// stays where it is.
class VerticalMoving : public engine::Component {
public:
    static constexpr float START_DELAY = 2.0f; // seconds of scaled time before it starts

    VerticalMoving() = default;
    // A copy has the designer settings only.
    VerticalMoving(const VerticalMoving& other);

    float distance = 2.0f; // metres it rises above its start
    float time = 4.0f;     // seconds of one rise and fall

    float startY() const { return _startY; }
    float endY() const { return _endY; }
    bool isMoving() const { return _moving; }
    // Where in its cycle it is, in seconds from the bottom; 0 before it moves.
    float cycleTime() const { return _t; }
    // The height at a point of the cycle (t in seconds from the bottom, within [0, time]).
    float HeightAt(float t) const;
    nlohmann::json DumpState() const;

    void Start() override;
    void OnDisable() override { _moving = false; }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Move();

    float _startY = 0.0f;
    float _endY = 0.0f;
    float _t = 0.0f;
    bool _moving = false;
};

} // namespace game
