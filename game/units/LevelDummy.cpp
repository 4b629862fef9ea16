#include "game/units/LevelDummy.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/units/TargetLocator.h"

namespace game {

LevelDummy::LevelDummy(const LevelDummy& other)
    : engine::Component(other), ITarget(other), IDamageable(other) {}

void LevelDummy::Awake() {
    _collider = GetComponent<engine::Collider>();
}

void LevelDummy::OnEnable() {
    if (_isAlive) {
        TargetLocator::Of(world()).AddTarget(*this);
    }
}

void LevelDummy::OnDisable() {
    LeaveRegistry();
}

void LevelDummy::LeaveRegistry() {
    TargetLocator* registry = TargetLocator::Find(world());
    if (registry && registry->Contains(*this)) {
        registry->RemoveTarget(*this);
    }
}

glm::vec3 LevelDummy::GetPosition() const {
    return transform().position();
}

glm::vec3 LevelDummy::GetForward() const {
    return transform().forward();
}

glm::vec3 LevelDummy::GetCenter() const {
    return _collider ? _collider->bounds().center : transform().position();
}

void LevelDummy::TakeDamage(const DamageInfo& /*info*/) {
    if (!_isAlive) {
        return;
    }
    _isAlive = false;
    _onDie.Invoke();
    LeaveRegistry();
}

} // namespace game
