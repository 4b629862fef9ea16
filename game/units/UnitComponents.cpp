/*
 * Ties the units' component and behaviour-state classes to the text names by which data refers to
 * them. One function does it in two groups: parts that sit on game objects go through
 * RegisterComponent, and the states, which are assets of their own, through RegisterDataAsset. The
 * strings belong to the data format, so a class can be renamed in code as long as its string
 * stays, while a changed string no longer matches the data that carries the old one.
 */
#include "game/units/UnitComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/assets/DataAsset.h"
#include "game/units/AnimatorEvents.h"
#include "game/units/BehaviourController.h"
#include "game/units/BossShootState.h"
#include "game/units/BreakingIdleState.h"
#include "game/units/BreakingState.h"
#include "game/units/DefenceIdleState.h"
#include "game/units/DefenceShield.h"
#include "game/units/DefenceState.h"
#include "game/units/DesignAnimator.h"
#include "game/units/DesignEffects.h"
#include "game/units/Dummy.h"
#include "game/units/ExplosionState.h"
#include "game/units/Fever.h"
#include "game/units/FigurePose.h"
#include "game/units/Health.h"
#include "game/units/IdleState.h"
#include "game/units/LevelDummy.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/ShootIdleState.h"
#include "game/units/ShootState.h"
#include "game/units/ShotgunState.h"
#include "game/units/TargetDummy.h"
#include "game/units/TargetIdentifier.h"
#include "game/units/Unit.h"

namespace game {

void RegisterUnitComponents() {
    // Nothing checks that the class and the string agree: a mismatched pair still compiles, so
    // both halves of a copied line have to be changed.
    engine::RegisterComponent<Unit>("Unit");
    engine::RegisterComponent<Health>("Health");
    engine::RegisterComponent<Fever>("Fever");
    engine::RegisterComponent<BehaviourController>("BehaviourController");
    engine::RegisterComponent<TargetIdentifier>("TargetIdentifier");
    engine::RegisterComponent<DefenceShield>("DefenceShield");
    // The dummies: a marker to aim at, the practice target on the track, the finish's dummy.
    engine::RegisterComponent<TargetDummy>("TargetDummy");
    engine::RegisterComponent<LevelDummy>("LevelDummy");
    engine::RegisterComponent<Dummy>("Dummy");
    // The figure: its controller, clip events and look point; a vehicle model's effects and
    // moving parts.
    engine::RegisterComponent<ModelController>("ModelController");
    engine::RegisterComponent<AnimatorEvents>("AnimatorEvents");
    engine::RegisterComponent<LookAtObjectController>("LookAtObjectController");
    engine::RegisterComponent<DesignEffects>("DesignEffects");
    engine::RegisterComponent<DesignAnimator>("DesignAnimator");
    // Robot has no include under its own name; its declaration arrives through one of the other
    // headers above.
    engine::RegisterComponent<Robot>("Robot");
    engine::RegisterComponent<FigurePose>("FigurePose"); // showcase scenes

    // The behaviour states, by the "$type" of their assets under "Data/States/".
    engine::RegisterDataAsset<IdleState>("IdleState");
    engine::RegisterDataAsset<ShootState>("ShootState");
    engine::RegisterDataAsset<ShootIdleState>("ShootIdleState");
    engine::RegisterDataAsset<DefenceState>("DefenceState");
    engine::RegisterDataAsset<DefenceIdleState>("DefenceIdleState");
    engine::RegisterDataAsset<BreakingState>("BreakingState");
    engine::RegisterDataAsset<BreakingIdleState>("BreakingIdleState");
    engine::RegisterDataAsset<ShotgunState>("ShotgunState");
    engine::RegisterDataAsset<ExplosionState>("ExplosionState");
    // A further state needs its include above and a line here; without the line, its "$type" has
    // no class registered for it.
    engine::RegisterDataAsset<BossShootState>("BossShootState");
}

} // namespace game
