#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <nlohmann/json.hpp>

namespace engine {
struct Collision;
}

namespace game {

// A spinning obstacle (a rotating bar, a sweeper) on a kinematic body: it turns about its own
// forward axis by rotateSpeed degrees every physics step. When it presses something against the
// road (the road lies within CHECK_DISTANCE beyond the contact, seen from the bar) it turns back
// for REVERSE_TIME and knocks the pinched body aside, so that nothing is ground into the road.
class RotateObject : public engine::Component {
public:
    static constexpr float REVERSE_TIME = 0.2f;   // seconds it turns back after a pinch
    static constexpr float CHECK_DISTANCE = 2.0f; // metres past the contact where road counts
    static constexpr const char* ROAD_LAYER = "Road";

    RotateObject() = default;
    // A copy has the designer settings, turning, with no contact and no reverse running.
    RotateObject(const RotateObject& other);

    bool isMoving() const { return _move; }
    bool isReversing() const { return _reversing; }
    int pinches() const { return _pinches; } // contacts that pressed something onto the road
    nlohmann::json DumpState() const;

    float rotateSpeed = 2.0f; // degrees a physics step

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Reverse();

    bool _move = true;
    engine::Ref<engine::GameObject> _contactTransform; // the last thing it touched
    bool _reversing = false;                           // the reverse routine runs
    int _pinches = 0;
};

} // namespace game
