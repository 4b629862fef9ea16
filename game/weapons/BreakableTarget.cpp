#include "game/weapons/BreakableTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/units/TargetLocator.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

BreakableTarget::BreakableTarget(const BreakableTarget& other)
    : engine::Component(other), IDestructible(other) {}

void BreakableTarget::Awake() {
    _collider = GetComponent<engine::Collider>();
}

// The collider is looked for again on every enable: one added after the object woke counts.
void BreakableTarget::OnEnable() {
    if (!_collider) {
        _collider = GetComponent<engine::Collider>();
    }
    if (!_broken) {
        TargetLocator::Of(world()).AddTarget(*this);
    }
}

void BreakableTarget::OnDisable() {
    LeaveRegistry();
}

void BreakableTarget::LeaveRegistry() {
    TargetLocator* registry = TargetLocator::Find(world());
    if (registry && registry->Contains(*this)) {
        registry->RemoveTarget(*this);
    }
}

glm::vec3 BreakableTarget::GetPosition() const {
    return _collider ? _collider->bounds().center : transform().position();
}

glm::vec3 BreakableTarget::GetForward() const {
    return transform().forward();
}

glm::vec3 BreakableTarget::GetCenter() const {
    return GetPosition();
}

void BreakableTarget::Destruct(const glm::vec3& point) {
    if (_broken) {
        return;
    }
    _broken = true;
    // A kind that fails halfway (a broken effect template, say) still leaves the registry and
    // reports its end, so the agent does not keep swinging at something already broken.
    try {
        Break(point);
    } catch (const std::exception& e) {
        Log::Error(engine::TypeNameOf(*this) + " on \"" + gameObject().path() +
                   "\" did not break cleanly: " + e.what());
    }
    LeaveRegistry();
    _onDie.Invoke();
}

} // namespace game
