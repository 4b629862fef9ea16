/*
 * Ties the marker window to its unit through two replaceable hooks. Awake shows the markers and
 * subscribes to the unit's death, which closes them; OnDestroy unsubscribes.
 */
#include "game/units/TargetIdentifier.h"

#include "engine/core/GameObject.h"
#include "game/units/Unit.h"

namespace game {

TargetIdentifier::MarkerHooks& TargetIdentifier::Hooks() {
    static MarkerHooks hooks;
    return hooks;
}

void TargetIdentifier::Awake() {
    _owner = GetComponent<Unit>();
    Unit* owner = _owner.get();
    if (!owner) {
        return;
    }
    if (Hooks().show) {
        Hooks().show(*owner);
    }
    // Removing first keeps a single subscription if Awake runs again.
    owner->OnDie().Remove(this, &TargetIdentifier::OnOwnerDie);
    owner->OnDie().Add(this, &TargetIdentifier::OnOwnerDie);
}

void TargetIdentifier::OnDestroy() {
    if (Unit* owner = _owner.get()) {
        owner->OnDie().Remove(this, &TargetIdentifier::OnOwnerDie);
    }
}

void TargetIdentifier::OnOwnerDie() {
    if (Unit* owner = _owner.get(); owner && Hooks().close) {
        Hooks().close(*owner);
    }
}

} // namespace game
