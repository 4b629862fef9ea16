/*
 * Makes a defence state's shield on first show and reuses it later. Show binds the shield to the
 * owner each time, while Hide just deactivates it, so the next Show can find it again.
 */
#include "game/units/StateShield.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "game/units/DefenceShield.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

namespace game {

void StateShield::Show(Unit& owner) {
    // The weak reference yields null once the shield is destroyed, and a new one is then made
    // below.
    if (DefenceShield* shield = _shield.get()) {
        shield->gameObject().SetActive(true);
        shield->Init(&owner);
        return;
    }
    if (!_shieldTemplate) {
        Log::Error("Unit \"" + owner.gameObject().path() +
                   "\": its defence has no shield template");
        return;
    }
    engine::GameObject* made = engine::Assets::Instantiate(*_shieldTemplate, &owner.gameObject());
    _shield = made->GetComponentInChildren<DefenceShield>(true);
    if (!_shield) {
        Log::Error("Shield template \"" + _shieldTemplate.path() + "\" has no DefenceShield");
        return;
    }
    _shield->Init(&owner);
}

void StateShield::Hide() {
    if (DefenceShield* shield = _shield.get()) {
        shield->gameObject().SetActive(false);
    }
}

} // namespace game
