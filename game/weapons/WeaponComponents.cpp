#include "game/weapons/WeaponComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/weapons/ForwardProjectileMovement.h"
#include "game/weapons/OrdinaryProjectile.h"
#include "game/weapons/ProjectileView.h"
#include "game/weapons/Weapon.h"

namespace game {

// The lobbing weapon, its grenade and the grenade's arc join here when they come.
void RegisterWeaponComponents() {
    engine::RegisterComponent<Weapon>("Weapon");
    engine::RegisterComponent<OrdinaryProjectile>("OrdinaryProjectile");
    engine::RegisterComponent<ForwardProjectileMovement>("ForwardProjectileMovement");
    engine::RegisterComponent<ProjectileView>("ProjectileView");
}

} // namespace game
