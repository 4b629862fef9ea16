/*
 * Keeps a dummy in its world's target registry while it is enabled. Awake caches the collider that
 * GetCenter measures, falling back to the object's position without one.
 */
#include "game/units/TargetDummy.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/units/TargetLocator.h"

namespace game {

TargetDummy::TargetDummy(const TargetDummy& other)
    : engine::Component(other), ITarget(other), _canBeTarget(other._canBeTarget) {}

void TargetDummy::Reflect(engine::Reflector& r) {
    r.Field("canBeTarget", _canBeTarget);
}

void TargetDummy::Awake() {
    _collider = GetComponent<engine::Collider>();
}

void TargetDummy::OnEnable() {
    TargetLocator::Of(world()).AddTarget(*this);
}

void TargetDummy::OnDisable() {
    // Find, unlike Of, does not create a registry just to leave it.
    if (TargetLocator* registry = TargetLocator::Find(world());
        registry && registry->Contains(*this)) {
        registry->RemoveTarget(*this);
    }
    // Raised after the removal, so listeners that query the registry no longer find the dummy.
    _onDie.Invoke();
}

glm::vec3 TargetDummy::GetPosition() const {
    return transform().position();
}

glm::vec3 TargetDummy::GetForward() const {
    return transform().forward();
}

glm::vec3 TargetDummy::GetCenter() const {
    return _collider ? _collider->bounds().center : transform().position();
}

} // namespace game
