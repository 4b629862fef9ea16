#include "game/weapons/ShowcaseRun.h"

#include "engine/core/GameObject.h"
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
        StartBreaking(*agent);
    }
    SteerEnemies(*agent);
}

void ShowcaseRun::StartBreaking(Unit& agent) {
    _breaking = true;
    agent.LoadStates({StateType::Breaking});
    if (agent.states().empty() || !agent.states().front()) {
        Log::Error("ShowcaseRun on \"" + gameObject().path() + "\": the agent has no breaking");
        return;
    }
    agent.ChangeState(agent.states().front());
}

void ShowcaseRun::SteerEnemies(const Unit& agent) const {
    const TargetLocator* registry = TargetLocator::Find(world());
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
