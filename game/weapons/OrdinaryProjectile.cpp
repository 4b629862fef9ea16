/*
 * Moves a shot through its ForwardProjectileMovement and settles what a contact does to it.
 * OnEnable and FixedUpdate keep the positions of the last two physics steps; OnTriggerEnter tests
 * the struck object as a shield, then as a damageable, then as road, and uses those positions to
 * look for a shield in front of a unit. A contact that ends the shot shows its effect through the
 * view first and calls EndByHit last.
 */
#include "game/weapons/OrdinaryProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/units/DefenceShield.h"
#include "game/units/IDamageable.h"
#include "game/units/Unit.h"
#include "game/weapons/ForwardProjectileMovement.h"
#include "game/weapons/ProjectileView.h"

#include <cmath>

namespace game {

// Passes on the base part alone: the component references and step positions of a copy start at
// their defaults until its own Awake and OnEnable fill them.
OrdinaryProjectile::OrdinaryProjectile(const OrdinaryProjectile& other) : BaseProjectile(other) {}

void OrdinaryProjectile::Awake() {
    _movement = GetComponent<ForwardProjectileMovement>();
    _view = GetComponent<ProjectileView>();
}

void OrdinaryProjectile::OnEnable() {
    BaseProjectile::OnEnable();
    // Both ends start at the present position, so a shot enabled again has no path reaching back
    // to where it flew before.
    _lastStepPosition = _stepPosition = transform().position();
}

void OrdinaryProjectile::FixedUpdate() {
    _lastStepPosition = _stepPosition;
    _stepPosition = transform().position();
}

void OrdinaryProjectile::SetConfig(std::shared_ptr<BulletConfig> config) {
    _config = std::move(config);
    // Needs Awake to have found the movement; without it the configuration is kept but its speed
    // is not applied.
    if (_config && _movement) {
        _movement->Speed = _config->Speed;
    }
}

void OrdinaryProjectile::SetDamage(float damage) {
    if (_config) {
        // Writes into the shared configuration, so other holders of it see the new damage too,
        // while SetSpeed changes this shot's movement alone.
        _config->Damage = damage;
    }
}

void OrdinaryProjectile::SetSpeed(float speed) {
    if (_movement) {
        _movement->Speed = speed;
    }
}

void OrdinaryProjectile::OnUpdate() {
    if (_movement) {
        _movement->TickUpdate(engine::Time::deltaTime());
    }
}

void OrdinaryProjectile::OnTriggerEnter(engine::Collider& other) {
    // Further contacts may still arrive after the one that ended the shot; they must not deal
    // damage or show an effect again.
    if (hasEnded()) {
        return;
    }
    engine::GameObject& struck = other.gameObject();
    if (auto* shield = struck.GetComponent<DefenceShield>()) {
        EndOnShield(*shield);
        return;
    }
    if (auto* damageable = struck.GetComponent<IDamageable>()) {
        auto* unit = dynamic_cast<Unit*>(damageable);
        const std::optional<UnitCommand> side = shootInfo().Side;
        // A shot whose shoot info has no side skips this test and can strike any unit.
        if (unit && side && unit->commandType() == *side) {
            return;
        }
        const glm::vec3 extents = GetCollider() ? GetCollider()->bounds().extents : glm::vec3(0.0f);
        // The unit's contact can be handled before the shield's own, so the path of the last step
        // is checked before any damage is dealt.
        if (DefenceShield* shield =
                unit ? DefenceShield::OnThePath(*unit, _lastStepPosition, _stepPosition, extents)
                     : nullptr) {
            EndOnShield(*shield);
            return;
        }
        if (_view) {
            if (unit && unit->CompareTag(Unit::BOSS_TAG)) {
                _view->MissedHitEffect();
            } else if (unit) {
                _view->DamageHitEffect();
            } else {
                _view->DummyHitEffect();
            }
        }
        // A configured 9.8 deals 9; without a configuration the shot deals 0 but still ends here.
        const float damage = _config ? std::trunc(_config->Damage) : 0.0f;
        damageable->TakeDamage(DamageInfo(shootInfo().Shooter.get(), damage, false));
        EndByHit();
        return;
    }
    if (struck.layer() == engine::Physics::NameToLayer(ROAD_LAYER)) {
        if (_view) {
            _view->MissedHitEffect();
        }
        EndByHit();
    }
}

void OrdinaryProjectile::EndOnShield(DefenceShield& shield) {
    if (_view) {
        _view->MissedHitEffect();
    }
    shield.RemoveProjectile(*this);
    EndByHit();
}

} // namespace game
