#include "game/track/RotateObject.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {
const glm::vec3 KNOCK{-5.0f, 0.0f, 0.0f}; // the impulse a pinched body gets: off to the side
const glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};
// Steps of 0.02 s add up a hair short of 0.2 s; the remainder is not one more step.
constexpr float TIME_TOLERANCE = 1e-5f;
} // namespace

RotateObject::RotateObject(const RotateObject& other)
    : engine::Component(other), rotateSpeed(other.rotateSpeed) {}

void RotateObject::Reflect(engine::Reflector& r) {
    r.Field("rotateSpeed", rotateSpeed);
}

nlohmann::json RotateObject::DumpState() const {
    return {{"moving", _move}, {"reversing", _reversing}, {"pinches", _pinches}};
}

// With the contact gone and no reverse running, nothing holds it any more: it turns on.
void RotateObject::FixedUpdate() {
    if (_move) {
        transform().Rotate(FORWARD, rotateSpeed, engine::Space::Self);
    }
    if (!_contactTransform && !_move && !_reversing) {
        _move = true;
    }
}

void RotateObject::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || collision.collider->isTrigger() || collision.contacts.empty()) {
        return;
    }
    _contactTransform = engine::Ref<engine::GameObject>(collision.gameObject);
    const engine::ContactPoint& contact = collision.contacts.front();
    const engine::LayerMask road = engine::LayerMask::Of(engine::Physics::NameToLayer(ROAD_LAYER));
    if (!engine::Physics::Raycast(contact.point, -contact.normal, CHECK_DISTANCE, road)) {
        return; // it touched something that is not lying on the road: it turns on
    }
    ++_pinches;
    if (!_reversing) {
        StartRoutine(Reverse());
    }
    if (collision.rigidbody && !collision.rigidbody->isKinematic()) {
        collision.rigidbody->AddForce(KNOCK, engine::ForceMode::Impulse);
    }
}

void RotateObject::OnCollisionExit(const engine::Collision& /*collision*/) {
    _move = true;
}

// Routines stop with the object: a bar switched off mid-reverse turns forward when it is back.
void RotateObject::OnDisable() {
    _reversing = false;
    _move = true;
}

engine::Routine RotateObject::Reverse() {
    _reversing = true;
    _move = false;
    float clock = 0.0f;
    while (clock < REVERSE_TIME - TIME_TOLERANCE) {
        transform().Rotate(FORWARD, -rotateSpeed, engine::Space::Self);
        clock += engine::Time::fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
    _move = true;
    _reversing = false;
}

} // namespace game
