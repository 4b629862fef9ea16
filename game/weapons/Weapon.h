#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "game/units/BaseWeapon.h"
#include "game/units/BulletConfig.h"

#include <memory>

namespace game {

class OrdinaryProjectile;

// A gun that fires straight projectiles at the point where the target will be. Its bullet
// configuration is shared with every projectile it fires (see BulletConfig).
class Weapon : public BaseWeapon {
public:
    Weapon();
    // A copy has its own bullet configuration, equal to this one's, and no last projectile.
    Weapon(const Weapon& other);

    BaseProjectile* LastProjectile() const override;
    // One projectile from the muzzle toward the aim point of the target (straight along the
    // weapon's forward without a target).
    void UseProjectile() override;
    // A straight gun has no secondary shot: throws std::logic_error (units whose behaviour fires
    // secondary shots carry a lobbing weapon).
    void UseSecondaryProjectile() override;
    glm::vec3 GetDirectionForShootingInTarget(const ITarget& target) const override;

    const std::shared_ptr<BulletConfig>& bulletConfig() const { return _bulletConfig; }

    void Reflect(engine::Reflector& r) override;

private:
    glm::vec3 ShotDirection() const;

    std::shared_ptr<BulletConfig> _bulletConfig;                    // never null
    engine::AssetRef<engine::Template> _ordinaryProjectileTemplate; // an OrdinaryProjectile
    engine::Ref<OrdinaryProjectile> _lastProjectile;
};

} // namespace game
