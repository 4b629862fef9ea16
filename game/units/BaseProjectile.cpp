/*
 * Runs the life of a shot around the world's TargetLocator: enabling registers it as a target and
 * disabling takes it out. Each Update checks its age before handing the frame to the subclass
 * through OnUpdate, while EndByHit finishes it by deactivation and then the two events.
 */
#include "game/units/BaseProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/units/TargetLocator.h"

namespace game {

BaseProjectile::BaseProjectile(const BaseProjectile& other)
    : engine::Component(other), ITarget(other), IProjectile(other),
      _canBeTarget(other._canBeTarget), _timeBeforeDestroy(other._timeBeforeDestroy) {}

void BaseProjectile::Reflect(engine::Reflector& r) {
    r.Field("canBeTarget", _canBeTarget);
    r.Field("timeBeforeDestroy", _timeBeforeDestroy);
}

glm::vec3 BaseProjectile::GetForward() const {
    return transform().forward();
}

glm::vec3 BaseProjectile::GetCenter() const {
    return _collider ? _collider->bounds().center : transform().position();
}

void BaseProjectile::OnEnable() {
    _currentFlyTime = 0.0f;
    _collider = GetComponent<engine::Collider>();
    // A shot that has ended stays out of the registry even if its object is activated again.
    if (!_ended) {
        TargetLocator::Of(world()).AddTarget(*this);
    }
}

void BaseProjectile::OnDisable() {
    _currentFlyTime = 0.0f;
    TargetLocator* registry = TargetLocator::Find(world());
    if (registry && registry->Contains(*this)) {
        registry->RemoveTarget(*this);
    }
}

void BaseProjectile::Update() {
    // The age is tested before this frame is added: with a lifetime of 1 and frames of 0.5, the
    // checks see 0, 0.5, 1 and 1.5, so the fourth destroys it.
    if (_currentFlyTime > _timeBeforeDestroy) {
        engine::Destroy(gameObject());
    }
    _currentFlyTime += engine::Time::deltaTime();
    OnUpdate();
}

// Deactivating takes the shot out of the registry (OnDisable) before anybody hears of its end.
void BaseProjectile::EndByHit() {
    if (_ended) {
        return;
    }
    // Set before anything else runs, so a listener that calls back in here returns at once.
    _ended = true;
    gameObject().SetActive(false);
    _onDie.Invoke();
    _onDestroyed.Invoke();
}

} // namespace game
