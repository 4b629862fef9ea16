/*
 * Keeps the agent running and starts at most one swing per tick, in two stages. When the swing
 * starts, the distance and a ray decide whether it connects; the effect sits in a callback that
 * runs at the hit moment and looks at the target afresh, since it may have died, broken or raised
 * its shield meanwhile. Break and Strike share Swing for this and differ in what they recheck.
 */
#include "game/units/BreakingState.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/DamageInfo.h"
#include "game/units/DefenceIdleState.h"
#include "game/units/DefenceState.h"
#include "game/units/Health.h"
#include "game/units/IDestructible.h"
#include "game/units/MeleeRay.h"
#include "game/units/ModelController.h"
#include "game/units/PlaySound.h"
#include "game/units/TargetLocator.h"
#include "game/units/TargetRef.h"
#include "game/units/Unit.h"

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

namespace game {

namespace {

// Runs the blow at the figure's hit moment, or at once without a figure.
void Swing(Unit& owner, std::function<void()> blow) {
    if (ModelController* model = owner.modelController()) {
        model->MeleeAttack(std::move(blow));
    } else {
        blow();
    }
}

// Both defence states count, the one for an enemy that stands idle behind its shield included.
bool Defending(const Unit& unit) {
    const State& state = unit.currentState();
    return dynamic_cast<const DefenceState*>(&state) != nullptr ||
           dynamic_cast<const DefenceIdleState*>(&state) != nullptr;
}

} // namespace

void BreakingState::Reflect(engine::Reflector& r) {
    State::Reflect(r);
    r.Field("distanceToBreak", _distanceToBreak);
}

void BreakingState::EnterState(Unit& owner) {
    if (!_ownerCollider) {
        _ownerCollider = owner.GetCollider();
    }
    if (ModelController* model = owner.modelController()) {
        model->SwitchWeapon(ModelController::WeaponType::Melee);
    }
}

void BreakingState::UpdateState(Unit& owner) {
    if (PlayerMovement* movement = owner.movement()) {
        movement->Run();
    }
    // Only the nearest breakable is considered. When it is in reach the tick ends here even if the
    // ray then misses it, so the enemy is tried only when no breakable is in reach.
    if (IDestructible* breakable = owner.GetNearbyVisibleTarget<IDestructible>();
        breakable && InReach(owner, breakable->GetPosition())) {
        Break(owner, *breakable);
        return;
    }
    if (Unit* enemy = owner.GetNearbyVisibleTarget<Unit>();
        enemy && InReach(owner, enemy->GetPosition())) {
        Strike(owner, *enemy);
    }
}

// Strictly less: a point exactly at the breaking distance is out of reach, which
// BreakingReachCheck counts on.
bool BreakingState::InReach(const Unit& owner, const glm::vec3& point) const {
    return glm::distance(point, owner.GetPosition()) < _distanceToBreak;
}

// A breakable that something else broke before the hit moment has left the registry: it is
// not broken twice.
void BreakingState::Break(Unit& owner, IDestructible& target) {
    const std::optional<glm::vec3> struck =
        MeleeRay(_ownerCollider.get(), owner.GetPosition(), target.GetPosition(), _distanceToBreak);
    if (!struck) {
        return;
    }
    // The target is captured as a reference that can turn empty, but the world as a plain pointer,
    // so the callback may run only while that world exists.
    TargetRef held(&target);
    engine::World* world = &owner.world();
    // The point is where the ray struck when the swing began; it is not measured again at the hit
    // moment.
    Swing(owner, [held, world, point = *struck] {
        // A dynamic_cast of a null pointer gives null, so a vanished target needs no test of its
        // own.
        auto* breakable = dynamic_cast<IDestructible*>(held.get());
        const TargetLocator* registry = TargetLocator::Find(*world);
        if (breakable == nullptr || registry == nullptr || !registry->Contains(*breakable)) {
            return;
        }
        breakable->Destruct(point);
        PlaySound(SWORD_HIT_SOUND);
    });
}

// Whether the enemy defends, and how many hit points it has, are read at the hit moment.
void BreakingState::Strike(Unit& owner, Unit& target) {
    if (!MeleeRay(_ownerCollider.get(), owner.GetPosition(), target.GetPosition(),
                  _distanceToBreak)) {
        return;
    }
    engine::Ref<Unit> striker(&owner);
    engine::Ref<Unit> struck(&target);
    Swing(owner, [striker, struck] {
        Unit* victim = struck.get();
        if (victim == nullptr || Defending(*victim)) {
            return;
        }
        // A victim without Health is dealt zero. The hit is not marked as breaking, unlike the
        // enemy's blow in BreakingIdleState.
        const float hp = victim->health() ? std::trunc(victim->health()->amount()) : 0.0f;
        victim->TakeDamage(DamageInfo(striker.get(), hp, false));
        PlaySound(SWORD_HIT_SOUND);
    });
}

} // namespace game
