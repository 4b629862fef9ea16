/*
 * Alternates volleys and reloads with two timers that run on physics steps. Both stand still while
 * no target is visible, because UpdateState returns before touching them, so an interrupted volley
 * resumes where it stopped.
 */
#include "game/units/BossShootState.h"

#include "engine/core/Time.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/BaseWeapon.h"
#include "game/units/Unit.h"

namespace game {

void BossShootState::Reflect(engine::Reflector& r) {
    State::Reflect(r);
    r.Field("timeToReload", _timeToReload);
    r.Field("timeToFire", _timeToFire);
}

void BossShootState::EnterState(Unit& /*owner*/) {
    _reloadTimer = 0.0f;
    _fireTimer = _timeToFire;
}

void BossShootState::UpdateState(Unit& owner) {
    PlayerMovement* movement = owner.movement();
    Unit* target = owner.GetNearbyVisibleTarget<Unit>();
    if (target == nullptr) {
        if (movement) {
            movement->Stay();
        }
        return;
    }
    if (movement) {
        movement->FlyAway(target->GetPosition(), FLY_DISTANCE, FLY_HEIGHT);
    }
    const float step = engine::Time::fixedDeltaTime();
    if (_reloadTimer > TOLERANCE) {
        _reloadTimer -= step;
        return;
    }
    // Reached with an empty timer only once the reload is over, so the next volley gets its full
    // time. With a step of 0.02 the default 3 seconds make 150 firing ticks, then 100 ticks of
    // reload.
    if (_fireTimer <= TOLERANCE) {
        _fireTimer = _timeToFire;
    }
    _fireTimer -= step;
    if (BaseWeapon* weapon = owner.weapon()) {
        weapon->SetTarget(target);
        weapon->Shoot();
    }
    if (_fireTimer <= TOLERANCE) {
        _reloadTimer = _timeToReload;
    }
}

} // namespace game
