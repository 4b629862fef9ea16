/*
 * Turns a grenade's physics contacts into a single outcome: ricochet, damaging hit or miss. Frame
 * updates drive the movement component along its arc, while physics steps record the last two
 * positions, which OnTriggerEnter uses to find a shield crossed on the way to a body. The _acted
 * flag closes the grenade to further contacts once an outcome is chosen.
 */
#include "game/weapons/BallisticProjecile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/units/DefenceShield.h"
#include "game/units/IDamageable.h"
#include "game/units/PlaySound.h"
#include "game/units/Unit.h"
#include "game/weapons/BallisticProjectileMovement.h"
#include "game/weapons/ProjectileView.h"

#include <cmath>

namespace game {

BallisticProjecile::BallisticProjecile(const BallisticProjecile& other) : BaseProjectile(other) {}

void BallisticProjecile::Awake() {
    _movement = GetComponent<BallisticProjectileMovement>();
    _view = GetComponent<ProjectileView>();
}

void BallisticProjecile::OnEnable() {
    BaseProjectile::OnEnable();
    // Both ends start at the spawn point, so the first path has no length instead of reaching back
    // to the world's origin or an earlier place.
    _lastStepPosition = _stepPosition = transform().position();
}

void BallisticProjecile::FixedUpdate() {
    _lastStepPosition = _stepPosition;
    _stepPosition = transform().position();
}

// Damage is kept here for the moment of contact, while speed and height are handed on. The
// movement is found in Awake, so a call before that would store the configuration without reaching
// the arc.
void BallisticProjecile::SetConfig(const BallisticBulletConfig& config) {
    _config = config;
    if (BallisticProjectileMovement* movement = _movement.get()) {
        movement->Speed = config.Speed;
        movement->FlyHeight = config.FlyHeight;
    }
}

void BallisticProjecile::SetTargetPosition(const glm::vec3& landing) {
    if (BallisticProjectileMovement* movement = _movement.get()) {
        movement->SetTargetPosition(landing);
    }
}

void BallisticProjecile::SetSpeed(float speed) {
    if (BallisticProjectileMovement* movement = _movement.get()) {
        movement->Speed = speed;
    }
}

void BallisticProjecile::OnUpdate() {
    if (BallisticProjectileMovement* movement = _movement.get()) {
        movement->TickUpdate(engine::Time::deltaTime());
    }
}

// The order of the tests matters. Shields come before the removed check, and shields and
// damageable things come before the general trigger check, so they count even when their colliders
// are triggers. A shot without a side passes no unit by.
void BallisticProjecile::OnTriggerEnter(engine::Collider& other) {
    if (_acted || hasEnded()) {
        return;
    }
    // The shield's own contact may have taken the grenade away already: it still ricochets.
    engine::GameObject& struck = other.gameObject();
    if (auto* shield = struck.GetComponent<DefenceShield>()) {
        Ricochet(*shield);
        return;
    }
    if (isRemoved()) {
        return; // a shield has it; only the shield's contact counts
    }
    if (auto* damageable = struck.GetComponent<IDamageable>()) {
        auto* unit = dynamic_cast<Unit*>(damageable);
        const std::optional<UnitCommand> side = shootInfo().Side;
        if (unit && side && unit->commandType() == *side) {
            return;
        }
        // Within one physics step a grenade may cross a raised shield and reach the body behind
        // it, whose contact may come first: the grenade is still the shield's.
        const glm::vec3 extents = GetCollider() ? GetCollider()->bounds().extents : glm::vec3(0.0f);
        // Only a unit can have a shield in the way; other damageable things go straight to the
        // hit.
        if (DefenceShield* shield =
                unit ? DefenceShield::OnThePath(*unit, _lastStepPosition, _stepPosition, extents)
                     : nullptr) {
            Ricochet(*shield);
            return;
        }
        // Set before the damage is dealt, so a contact raised in the course of it finds the
        // grenade already used.
        _acted = true;
        if (_view) {
            if (unit) {
                _view->DamageHitEffect();
            } else {
                _view->DummyHitEffect();
            }
        }
        PlaySound(GRENADE_EXPLOSION_SOUND);
        // Truncation drops the fraction: 2.9 deals 2, and 0.9 deals 0.
        damageable->TakeDamage(
            DamageInfo(shootInfo().Shooter.get(), std::trunc(_config.Damage), false));
        EndByHit();
        return;
    }
    if (other.isTrigger()) {
        return;
    }
    _acted = true;
    if (_view) {
        _view->MissedHitEffect();
    }
    EndByHit();
}

// The shield's own contact takes the grenade away too; whichever comes first does it, once.
void BallisticProjecile::Ricochet(DefenceShield& shield) {
    _acted = true;
    if (Unit* owner = shield.owner()) {
        owner->TakeDamage(DamageInfo(shootInfo().Shooter.get(), 0.0f, false));
    }
    PlaySound(GRENADE_RICOCHET_SOUND);
    shield.RemoveProjectile(*this);
}

} // namespace game
