#include "game/units/UnitComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/assets/DataAsset.h"
#include "game/units/AnimatorEvents.h"
#include "game/units/BehaviourController.h"
#include "game/units/DefenceIdleState.h"
#include "game/units/DefenceShield.h"
#include "game/units/DefenceState.h"
#include "game/units/DesignAnimator.h"
#include "game/units/DesignEffects.h"
#include "game/units/Fever.h"
#include "game/units/FigurePose.h"
#include "game/units/Health.h"
#include "game/units/IdleState.h"
#include "game/units/LevelDummy.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/ShootIdleState.h"
#include "game/units/ShootState.h"
#include "game/units/TargetIdentifier.h"
#include "game/units/Unit.h"

namespace game {

void RegisterUnitComponents() {
    engine::RegisterComponent<Unit>("Unit");
    engine::RegisterComponent<Health>("Health");
    engine::RegisterComponent<Fever>("Fever");
    engine::RegisterComponent<BehaviourController>("BehaviourController");
    engine::RegisterComponent<TargetIdentifier>("TargetIdentifier");
    engine::RegisterComponent<DefenceShield>("DefenceShield");
    engine::RegisterComponent<LevelDummy>("LevelDummy");
    // The figure: its controller, clip events and look point; a vehicle model's effects and
    // moving parts.
    engine::RegisterComponent<ModelController>("ModelController");
    engine::RegisterComponent<AnimatorEvents>("AnimatorEvents");
    engine::RegisterComponent<LookAtObjectController>("LookAtObjectController");
    engine::RegisterComponent<DesignEffects>("DesignEffects");
    engine::RegisterComponent<DesignAnimator>("DesignAnimator");
    engine::RegisterComponent<Robot>("Robot");
    engine::RegisterComponent<FigurePose>("FigurePose"); // showcase scenes

    // The behaviour states, by the "$type" of their assets under "Data/States/". The melee
    // (BreakingState, BreakingIdleState), blast (ShotgunState), self-destruct (ExplosionState)
    // and boss (BossShootState) behaviours join this list, each in a file of its own here.
    engine::RegisterDataAsset<IdleState>("IdleState");
    engine::RegisterDataAsset<ShootState>("ShootState");
    engine::RegisterDataAsset<ShootIdleState>("ShootIdleState");
    engine::RegisterDataAsset<DefenceState>("DefenceState");
    engine::RegisterDataAsset<DefenceIdleState>("DefenceIdleState");
}

} // namespace game
