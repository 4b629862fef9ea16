#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Reflect.h"
#include "game/flow/StateType.h"

#include <string>

namespace game {

class Unit;

// A behaviour a unit runs, one at a time: a designer-edited data asset under "Data/States/"
// whose "$type" names the concrete behaviour. The asset itself is never run: the state machine
// runs a fresh copy of it per change (Assets::Copy), so the run-time fields of the concrete
// states start afresh at each entry and the asset stays as the designer wrote it.
class State : public engine::DataAsset {
public:
    StateType type = StateType::Shoot; // which of the agent's behaviours it stands for
    std::string icon;                  // the picture the controls show for it

    // The base versions do nothing. All three run in the owner's physics tick, and only while
    // the owner is alive.
    virtual void EnterState(Unit& owner);
    virtual void ExitState(Unit& owner);
    virtual void UpdateState(Unit& owner);

    void Reflect(engine::Reflector& r) override;
};

} // namespace game
