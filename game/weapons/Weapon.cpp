/*
 * Turns a weapon's aim into a launched projectile. UseProjectile asks ShotDirection for a unit
 * vector, instantiates the template at the muzzle turned that way, then hands the new projectile
 * the bullet configuration and the owner's ShootInfo.
 */
#include "game/weapons/Weapon.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/units/ITarget.h"
#include "game/units/ShootInfo.h"
#include "game/util/Log.h"
#include "game/weapons/OrdinaryProjectile.h"

#include <stdexcept>

#include <glm/geometric.hpp>

namespace game {

Weapon::Weapon() : _bulletConfig(std::make_shared<BulletConfig>()) {}

// Copying the pointer instead would tie both weapons, and the projectiles they fire, to one
// configuration.
Weapon::Weapon(const Weapon& other)
    : BaseWeapon(other), _bulletConfig(std::make_shared<BulletConfig>(*other._bulletConfig)),
      _ordinaryProjectileTemplate(other._ordinaryProjectileTemplate) {}

void Weapon::Reflect(engine::Reflector& r) {
    BaseWeapon::Reflect(r);
    r.Field("bulletConfig", *_bulletConfig);
    r.Field("ordinaryProjectileTemplate", _ordinaryProjectileTemplate);
}

BaseProjectile* Weapon::LastProjectile() const {
    return _lastProjectile.get();
}

glm::vec3 Weapon::GetDirectionForShootingInTarget(const ITarget& target) const {
    const glm::vec3 muzzle = BulletSpawnPosition();
    const glm::vec3 toAim = GetTargetPositionForHit(target, muzzle, _bulletConfig->Speed) - muzzle;
    const float length = glm::length(toAim);
    // An aim point exactly at the muzzle has no direction, and dividing by its zero length would
    // give NaN. Otherwise (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    return length > 0.0f ? toAim / length : transform().forward();
}

glm::vec3 Weapon::ShotDirection() const {
    const ITarget* aimed = target();
    return aimed ? GetDirectionForShootingInTarget(*aimed) : transform().forward();
}

void Weapon::UseProjectile() {
    if (!_ordinaryProjectileTemplate) {
        Log::Error("Weapon on \"" + gameObject().path() + "\" has no projectile template");
        return;
    }
    const glm::quat rotation = engine::Mathf::LookRotation(ShotDirection());
    engine::GameObject* made = engine::Assets::Instantiate(*_ordinaryProjectileTemplate, nullptr,
                                                           BulletSpawnPosition(), rotation);
    // The component can be looked up only once the object exists, so a failure here has to destroy
    // that object or it would stay in the world. Both error paths leave _lastProjectile at the
    // previous shot.
    auto* projectile = made->GetComponent<OrdinaryProjectile>();
    if (!projectile) {
        Log::Error("Projectile template \"" + _ordinaryProjectileTemplate.path() +
                   "\" has no OrdinaryProjectile");
        engine::Destroy(made);
        return;
    }
    _lastProjectile = projectile;
    projectile->SetConfig(_bulletConfig);
    projectile->SetShootInfo(ShootInfo(owner()));
}

void Weapon::UseSecondaryProjectile() {
    throw std::logic_error("Weapon on \"" + gameObject().path() +
                           "\" has no secondary shot (a lobbing weapon has)");
}

} // namespace game
