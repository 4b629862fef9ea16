#pragma once

namespace game {

// Makes the weapons and projectiles known to templates: "Weapon", "OrdinaryProjectile",
// "ForwardProjectileMovement", "ProjectileView", "BallisticWeapon", "BallisticProjecile",
// "BallisticProjectileMovement". Called once at start, before any asset is read.
void RegisterWeaponComponents();

} // namespace game
