/*
 * Gives each entry into the state one swing: EnterState arms it and UpdateState spends it on the
 * first target found within reach. The ray is tested when the swing starts, while the damage is
 * worked out later, inside the callback handed to the figure.
 */
#include "game/units/BreakingIdleState.h"

#include "engine/physics/Collider.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/MeleeRay.h"
#include "game/units/ModelController.h"
#include "game/units/PlaySound.h"
#include "game/units/Unit.h"

#include <glm/geometric.hpp>

namespace game {

void BreakingIdleState::Reflect(engine::Reflector& r) {
    State::Reflect(r);
    r.Field("distanceToBreak", _distanceToBreak);
}

void BreakingIdleState::EnterState(Unit& owner) {
    _canUpdate = true;
    if (!_ownerCollider) {
        _ownerCollider = owner.GetCollider();
    }
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Melee);
    }
}

void BreakingIdleState::UpdateState(Unit& owner) {
    if (!_canUpdate) {
        return;
    }
    Unit* target = owner.GetNearbyVisibleTarget<Unit>();
    // The negated comparison makes a NaN distance count as out of reach, so it does not use up the
    // swing.
    if (target == nullptr ||
        !(glm::distance(target->GetPosition(), owner.GetPosition()) < _distanceToBreak)) {
        return;
    }
    TryBlow(owner, *target);
    _canUpdate = false;
}

// The blow lands at the clip's hit moment, by which time either side may be gone.
void BreakingIdleState::TryBlow(Unit& owner, Unit& target) {
    if (!MeleeRay(_ownerCollider.get(), owner.GetPosition(), target.GetPosition(),
                  _distanceToBreak)) {
        return;
    }
    // The callback may outlive this call, so it captures references it can test instead of the
    // bare units.
    engine::Ref<Unit> striker(&owner);
    engine::Ref<Unit> struck(&target);
    auto blow = [striker, struck] {
        Unit* victim = struck.get();
        if (victim == nullptr) {
            return;
        }
        // Read at the hit moment: a maximum of 10 gives a blow of 5, and a victim without Health
        // gets a blow of zero.
        const float maxHp = victim->health() ? victim->health()->maxHP() : 0.0f;
        victim->TakeDamage(DamageInfo(striker.get(), 0.5f * maxHp, true));
        PlaySound(SWORD_HIT_SOUND);
    };
    if (ModelController* model = owner.modelController()) {
        model->MeleeAttack(blow);
    } else {
        blow();
    }
}

} // namespace game
