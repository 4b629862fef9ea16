/*
 * Turns a band index into a state change on the Unit that Awake finds; without an owner the
 * request is dropped.
 */
#include "game/units/BehaviourController.h"

#include "engine/core/GameObject.h"
#include "game/units/Unit.h"

namespace game {

void BehaviourController::Awake() {
    _owner = GetComponent<Unit>();
}

void BehaviourController::SetStateIndex(int index) {
    Unit* owner = _owner.get();
    if (!owner || index < 0 || index >= int(owner->states().size())) {
        return;
    }
    owner->ChangeState(owner->states()[std::size_t(index)]);
}

} // namespace game
