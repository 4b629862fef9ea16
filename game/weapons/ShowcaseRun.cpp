/*
 * Drives an agent through two behaviours by itself. FixedUpdate waits for a live Unit, loads the
 * breaking and defence states once, then switches between them by their index in that list, and
 * after that sorts the enemies into the agent's sectors on each tick.
 */
#include "game/weapons/ShowcaseRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/catalogue/StateType.h"
#include "game/units/BehaviourController.h"
#include "game/units/State.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

namespace game {

// From the first physics tick of a live agent: its figure is made by then, so the behaviour can
// draw the blade.
void ShowcaseRun::FixedUpdate() {
    Unit* agent = GetComponent<Unit>();
    if (agent == nullptr || !agent->IsAlive()) {
        return;
    }
    if (!_breaking) {
        // Set before the change is tried, so a missing behaviour is logged once and not on every
        // tick.
        _breaking = true;
        agent->LoadStates({StateType::Breaking, StateType::Defence});
        Change(*agent, 0);
    }
    // Must follow the loading above, since index 1 refers to that list. With defendFrom at 20, an
    // agent at z 19.9 goes on breaking and one at 20 defends.
    if (!_defending && _defendFrom >= 0.0f && agent->GetPosition().z >= _defendFrom) {
        _defending = true;
        Change(*agent, 1);
    }
    SteerEnemies(*agent);
}

void ShowcaseRun::Reflect(engine::Reflector& r) {
    r.Field("defendFrom", _defendFrom);
}

void ShowcaseRun::Change(Unit& agent, std::size_t index) {
    if (index >= agent.states().size() || !agent.states()[index]) {
        Log::Error("ShowcaseRun on \"" + gameObject().path() + "\": the agent lacks a behaviour");
        return;
    }
    agent.ChangeState(agent.states()[index]);
}

void ShowcaseRun::SteerEnemies(const Unit& agent) const {
    const TargetLocator* registry = TargetLocator::Find(world());
    // Without sectors there is no index to hand out, so the controllers keep the one they have.
    if (registry == nullptr || agent.sectors().Count() == 0) {
        return;
    }
    for (Unit* enemy : registry->GetUnitsForCommand(UnitCommand::Enemy)) {
        if (auto* controller = enemy->GetComponent<BehaviourController>()) {
            controller->SetStateIndex(agent.sectors().GetSectorIndexForPoint(enemy->GetCenter()));
        }
    }
}

} // namespace game
