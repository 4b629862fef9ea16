#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "game/units/BaseWeapon.h"
#include "game/weapons/BallisticBulletConfig.h"

namespace game {

// A launcher that lobs grenades along an arc to the point where the target will be, and can
// fire one straight, harmless secondary shot: the visible blast of a shotgun, whose damage the
// shotgun behaviour deals itself.
//
// Every shot gets a configuration of its own, copied from the weapon's when it leaves: the
// secondary shot's damage of 0 is set on its copy, so it never reaches the weapon's later
// grenades (and a grenade's damage raised through LastProjectile stays with that grenade).
class BallisticWeapon : public BaseWeapon {
public:
    BallisticWeapon() = default;
    // A copy has the designer settings and no last projectile.
    BallisticWeapon(const BallisticWeapon& other);

    BaseProjectile* LastProjectile() const override { return _lastProjectile.get(); }
    // A grenade from the muzzle toward the top of the arc, landing where the target is predicted
    // to be; without a target it lands a second's flight straight ahead. Plays its launch.
    void UseProjectile() override;
    // A straight shot of damage 0 from the muzzle toward the target's predicted point (straight
    // ahead without a target).
    void UseSecondaryProjectile() override;
    // The launch direction: from the muzzle toward the midpoint of muzzle and aim point, raised
    // by the fly height.
    glm::vec3 GetDirectionForShootingInTarget(const ITarget& target) const override;

    const BallisticBulletConfig& bulletConfig() const { return _bulletConfig; }
    BallisticBulletConfig& bulletConfig() { return _bulletConfig; }

    void Reflect(engine::Reflector& r) override;

private:
    glm::vec3 AimPoint(const ITarget& target) const;
    // Where the next grenade lands: the target's predicted point, or a second's flight ahead.
    glm::vec3 LandingPoint() const;

    BallisticBulletConfig _bulletConfig;
    engine::AssetRef<engine::Template> _ordinaryProjectileTemplate;  // a BallisticProjecile
    engine::AssetRef<engine::Template> _secondaryProjectileTemplate; // an OrdinaryProjectile
    engine::Ref<BaseProjectile> _lastProjectile;
};

} // namespace game
