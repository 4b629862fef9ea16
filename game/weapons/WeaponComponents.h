#pragma once

namespace game {

// Makes the weapons, projectiles, breakables and hazards known to templates: "Weapon",
// "OrdinaryProjectile", "ForwardProjectileMovement", "ProjectileView", "BallisticWeapon",
// "BallisticProjecile", "BallisticProjectileMovement", "DestructibleWall",
// "DestructibleLootBox", "ExplotionBoxInRope", "ExplotionBoxexWithRope", "LeverArm",
// "MeshSlicer", "ParticleDestroyInstance", "Trap", "ExplosiveBarrel", "DistanceExplosion",
// "ArrowVolley", "ShutterBox" and the showcase's "ShowcaseRun". Called once at start, before
// any asset is read.
void RegisterWeaponComponents();

} // namespace game
