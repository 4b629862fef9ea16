/*
 * A target with hit points that goes through one life: Awake finds the chest, Start fills the hit
 * points and makes it stand, and Fall ends it. Both ways of being hurt end in Damage, which
 * ignores hits before Start as well as after the fall.
 */
#include "game/units/Dummy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/units/DamageInfo.h"
#include "game/units/ILootChest.h"
#include "game/util/Log.h"

#include <cmath>

namespace game {

Dummy::Dummy(const Dummy& other)
    : engine::Component(other), ITarget(other), IDamageable(other), _health(other._health) {}

void Dummy::Reflect(engine::Reflector& r) {
    r.Field("health", _health);
}

// The chest is found as soon as the dummy is made, so that the loot code may reach it early.
void Dummy::Awake() {
    // The reference holds a component, so the interface pointer is cast across; chest() casts it
    // back, and null stays null on both ways.
    _chest = dynamic_cast<engine::Component*>(GetComponentInChildren<ILootChest>(true));
}

void Dummy::Start() {
    _animator = GetComponentInChildren<engine::Animator>(true);
    _collider = GetComponent<engine::Collider>();
    _alive = true;
    _currentHealth = _health;
}

ILootChest* Dummy::chest() const {
    return dynamic_cast<ILootChest*>(_chest.get());
}

glm::vec3 Dummy::GetPosition() const {
    return transform().position();
}

glm::vec3 Dummy::GetForward() const {
    return transform().forward();
}

glm::vec3 Dummy::GetCenter() const {
    // Before Start has stored the collider it is looked up on the spot, so the centre is right
    // from the beginning.
    if (const engine::Collider* collider =
            _collider ? _collider.get() : GetComponent<engine::Collider>()) {
        return collider->bounds().center;
    }
    return transform().position();
}

void Dummy::TakeDamage(const DamageInfo& info) {
    Damage(info.Damage);
}

void Dummy::Damage(float damage) {
    if (!_alive) {
        return;
    }
    // Subtracting it would leave hit points that never compare as 0 or less, and the dummy could
    // no longer fall.
    if (std::isnan(damage)) {
        Log::Error("Dummy \"" + gameObject().path() + "\": a hit of no number was refused");
        return;
    }
    _currentHealth -= damage;
    if (_currentHealth <= 0.0f) {
        Fall();
    }
}

void Dummy::Fall() {
    // Cleared before the chest and the listeners run, so a hit they cause in turn cannot make it
    // fall twice.
    _alive = false;
    if (engine::Animator* animator = _animator.get()) {
        animator->SetTrigger(DIE_TRIGGER);
    }
    if (ILootChest* loot = chest()) {
        loot->Open(false);
    }
    _onDie.Invoke();
}

} // namespace game
