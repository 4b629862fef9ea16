#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"

namespace game {

class DefenceShield;
class Unit;

// The shield a defence state puts in front of its owner: made from the template under the owner
// the first time this copy of the state shows it, switched on and off afterwards. Each entry
// into a defence state runs a fresh copy, so each entry makes a new shield and the shield of an
// earlier entry stays switched off under the owner.
class StateShield {
public:
    void Show(Unit& owner);
    void Hide();

    DefenceShield* shield() const { return _shield.get(); }
    engine::AssetRef<engine::Template>& shieldTemplate() { return _shieldTemplate; }

private:
    engine::AssetRef<engine::Template> _shieldTemplate; // a DefenceShield template
    engine::Ref<DefenceShield> _shield;
};

} // namespace game
