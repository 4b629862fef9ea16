/*
 * Ties each weapon, projectile, breakable and hazard class to the string it is registered under.
 * The class headers are all included because each call names its class as a template argument. The
 * function takes nothing and returns nothing; its whole effect is on the engine's component
 * registry.
 */
#include "game/weapons/WeaponComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/weapons/ArrowVolley.h"
#include "game/weapons/BallisticProjecile.h"
#include "game/weapons/BallisticProjectileMovement.h"
#include "game/weapons/BallisticWeapon.h"
#include "game/weapons/DestructibleLootBox.h"
#include "game/weapons/DestructibleWall.h"
#include "game/weapons/DistanceExplosion.h"
#include "game/weapons/ExplosiveBarrel.h"
#include "game/weapons/ExplotionBoxInRope.h"
#include "game/weapons/ExplotionBoxexWithRope.h"
#include "game/weapons/ForwardProjectileMovement.h"
#include "game/weapons/LeverArm.h"
#include "game/weapons/MeshSlicer.h"
#include "game/weapons/OrdinaryProjectile.h"
#include "game/weapons/ParticleDestroyInstance.h"
#include "game/weapons/ProjectileView.h"
#include "game/weapons/ShowcaseRun.h"
#include "game/weapons/ShutterBox.h"
#include "game/weapons/Trap.h"
#include "game/weapons/Weapon.h"

namespace game {

void RegisterWeaponComponents() {
    // The string is written out and not derived from the class, so renaming the C++ class leaves
    // template data alone as long as the literal stays the same. A new component class for
    // templates needs a line of its own here.
    engine::RegisterComponent<Weapon>("Weapon");
    engine::RegisterComponent<OrdinaryProjectile>("OrdinaryProjectile");
    engine::RegisterComponent<ForwardProjectileMovement>("ForwardProjectileMovement");
    engine::RegisterComponent<ProjectileView>("ProjectileView");
    // The lobbing weapon, its grenade and the grenade's arc.
    engine::RegisterComponent<BallisticWeapon>("BallisticWeapon");
    // Template data refers to this exact spelling, as it does for ExplotionBoxInRope and
    // ExplotionBoxexWithRope below. Changing a literal means changing the data that names it.
    engine::RegisterComponent<BallisticProjecile>("BallisticProjecile");
    engine::RegisterComponent<BallisticProjectileMovement>("BallisticProjectileMovement");
    // What the agent breaks, and what cuts its parts.
    engine::RegisterComponent<DestructibleWall>("DestructibleWall");
    engine::RegisterComponent<DestructibleLootBox>("DestructibleLootBox");
    engine::RegisterComponent<ExplotionBoxInRope>("ExplotionBoxInRope");
    engine::RegisterComponent<ExplotionBoxexWithRope>("ExplotionBoxexWithRope");
    engine::RegisterComponent<LeverArm>("LeverArm");
    engine::RegisterComponent<MeshSlicer>("MeshSlicer");
    engine::RegisterComponent<ParticleDestroyInstance>("ParticleDestroyInstance");
    // Hazards.
    engine::RegisterComponent<Trap>("Trap");
    engine::RegisterComponent<ExplosiveBarrel>("ExplosiveBarrel");
    engine::RegisterComponent<DistanceExplosion>("DistanceExplosion");
    engine::RegisterComponent<ArrowVolley>("ArrowVolley");
    engine::RegisterComponent<ShutterBox>("ShutterBox");
    engine::RegisterComponent<ShowcaseRun>("ShowcaseRun"); // showcase scenes
}

} // namespace game
