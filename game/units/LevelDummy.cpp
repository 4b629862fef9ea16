/*
 * Awake gathers the parts that react to a hit, enabling and disabling move the dummy in and out of
 * the target registry, and TakeDamage runs the fall. The standing flag ties these together:
 * nothing here sets it again after a fall, so enabling a fallen dummy does not make it a target.
 * Each part is optional, and a missing one only skips its own step.
 */
#include "game/units/LevelDummy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/units/ILootChest.h"
#include "game/units/TargetLocator.h"

namespace game {

// Only the bases are copied; the references stay empty until the copy's own Awake finds its own
// parts.
LevelDummy::LevelDummy(const LevelDummy& other)
    : engine::Component(other), ITarget(other), IDamageable(other) {}

void LevelDummy::Awake() {
    _collider = GetComponent<engine::Collider>();
    if (engine::Transform* figure = transform().Find(FIGURE_CHILD)) {
        _animator = figure->GetComponent<engine::Animator>();
    }
    // The reference needs a component, so the interface is cast across to the component behind it,
    // and chest() casts back.
    _chest = dynamic_cast<engine::Component*>(GetComponentInChildren<ILootChest>(true));
    _glowVfx = GetComponentInChildren<engine::ParticleSystem>(true);
}

ILootChest* LevelDummy::chest() const {
    return dynamic_cast<ILootChest*>(_chest.get());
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
    // A fall and a later disabling both come here, so a dummy that has already left must be passed
    // over.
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

// Knocked down first, so that whatever the listeners do, a second hit finds it down.
void LevelDummy::TakeDamage(const DamageInfo& /*info*/) {
    if (!_isAlive) {
        return;
    }
    _isAlive = false;
    if (engine::Animator* animator = _animator.get()) {
        animator->SetTrigger(DIE_TRIGGER);
    }
    if (ILootChest* loot = chest()) {
        loot->Open(false);
    }
    _onDie.Invoke();
    if (engine::ParticleSystem* glow = _glowVfx.get()) {
        glow->gameObject().SetActive(false);
    }
    // The listeners have run by now, so during OnDie the dummy can still be in the registry,
    // though no longer standing.
    LeaveRegistry();
}

} // namespace game
