#include "game/weapons/ShowcaseRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/BehaviourController.h"
#include "game/units/IDestructible.h"
#include "game/units/ModelController.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"

#include <exception>
#include <limits>

#include <glm/common.hpp>

namespace game {

void ShowcaseRun::Reflect(engine::Reflector& r) {
    r.Field("reach", _reach);
    r.Field("run", _run);
}

void ShowcaseRun::FixedUpdate() {
    Unit* agent = GetComponent<Unit>();
    if (agent == nullptr || !agent->IsAlive()) {
        return;
    }
    SteerEnemies(*agent);
    ModelController* model = agent->modelController();
    if (!(model && model->isMeleeAttacking())) {
        if (IDestructible* next = NextBreakable(*agent)) {
            Strike(*agent, *next);
        }
    }
    if (_run && agent->movement()) {
        agent->movement()->Run();
    }
}

// The nearest registered breakable ahead along the track, within reach.
IDestructible* ShowcaseRun::NextBreakable(const Unit& agent) const {
    const TargetLocator* registry = TargetLocator::Find(world());
    if (registry == nullptr) {
        return nullptr;
    }
    IDestructible* nearest = nullptr;
    float nearestAhead = std::numeric_limits<float>::max();
    const float z = agent.GetPosition().z;
    for (ITarget* target : registry->GetTargets(&agent)) {
        auto* breakable = dynamic_cast<IDestructible*>(target);
        if (breakable == nullptr || !breakable->CanBeTarget()) {
            continue;
        }
        const engine::Collider* collider = breakable->GetCollider();
        const float front = collider ? collider->bounds().min().z : breakable->GetPosition().z;
        const float ahead = front - z;
        if (ahead > -0.5f && ahead <= _reach && ahead < nearestAhead) {
            nearest = breakable;
            nearestAhead = ahead;
        }
    }
    return nearest;
}

// The blow lands on the point of the target's box nearest the agent's centre, read at the blow's
// moment; a target broken or gone meanwhile is left alone.
void ShowcaseRun::Strike(Unit& agent, IDestructible& target) {
    _striking = TargetRef(&target);
    engine::Ref<Unit> self(&agent);
    engine::Ref<ShowcaseRun> script(this);
    auto blow = [self, script] {
        if (!script || !self) {
            return;
        }
        auto* breakable = dynamic_cast<IDestructible*>(script->_striking.get());
        const TargetLocator* registry = TargetLocator::Find(script->world());
        if (breakable == nullptr || registry == nullptr || !registry->Contains(*breakable)) {
            return;
        }
        glm::vec3 point = breakable->GetCenter();
        if (const engine::Collider* collider = breakable->GetCollider()) {
            const engine::Bounds box = collider->bounds();
            point = glm::clamp(self->GetCenter(), box.min(), box.max());
        }
        ++script->_broken;
        breakable->Destruct(point);
    };
    if (ModelController* model = agent.modelController()) {
        model->MeleeAttack(blow);
    } else {
        blow();
    }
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
