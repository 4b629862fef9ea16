#include "game/weapons/WeaponComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/weapons/BallisticProjecile.h"
#include "game/weapons/BallisticProjectileMovement.h"
#include "game/weapons/BallisticWeapon.h"
#include "game/weapons/ForwardProjectileMovement.h"
#include "game/weapons/OrdinaryProjectile.h"
#include "game/weapons/ProjectileView.h"
#include "game/weapons/Weapon.h"

namespace game {

void RegisterWeaponComponents() {
    engine::RegisterComponent<Weapon>("Weapon");
    engine::RegisterComponent<OrdinaryProjectile>("OrdinaryProjectile");
    engine::RegisterComponent<ForwardProjectileMovement>("ForwardProjectileMovement");
    engine::RegisterComponent<ProjectileView>("ProjectileView");
    // The lobbing weapon, its grenade and the grenade's arc.
    engine::RegisterComponent<BallisticWeapon>("BallisticWeapon");
    engine::RegisterComponent<BallisticProjecile>("BallisticProjecile");
    engine::RegisterComponent<BallisticProjectileMovement>("BallisticProjectileMovement");
}

} // namespace game
