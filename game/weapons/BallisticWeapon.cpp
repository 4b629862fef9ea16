/*
 * Launches two kinds of shot from the same muzzle: a grenade lobbed along an arc, and a straight
 * secondary shot that carries no damage. Both paths work out an aim, instantiate a template, check
 * for the expected projectile component, then hand over configuration and shooter. The projectile
 * made last, of either kind, is kept in _lastProjectile.
 */
#include "game/weapons/BallisticWeapon.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/units/ITarget.h"
#include "game/units/PlaySound.h"
#include "game/units/ShootInfo.h"
#include "game/util/Log.h"
#include "game/weapons/BallisticProjecile.h"
#include "game/weapons/OrdinaryProjectile.h"

#include <memory>

#include <glm/geometric.hpp>

namespace game {

namespace {

// Points that coincide give no direction; the fallback avoids dividing by a length of 0.
glm::vec3 UnitToward(const glm::vec3& from, const glm::vec3& to, const glm::vec3& otherwise) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    return length > 0.0f ? along / length : otherwise;
}

// The projectile component of a shot just made from `source`, or null (with an error line, the
// object gone) when the template has none.
template <class P>
P* MadeProjectile(engine::GameObject& made, const engine::AssetRef<engine::Template>& source,
                  const char* kind) {
    auto* projectile = made.GetComponent<P>();
    if (!projectile) {
        Log::Error("Projectile template \"" + source.path() + "\" has no " + kind);
        engine::Destroy(made);
    }
    return projectile;
}

} // namespace

BallisticWeapon::BallisticWeapon(const BallisticWeapon& other)
    : BaseWeapon(other), _bulletConfig(other._bulletConfig),
      _ordinaryProjectileTemplate(other._ordinaryProjectileTemplate),
      _secondaryProjectileTemplate(other._secondaryProjectileTemplate) {}

void BallisticWeapon::Reflect(engine::Reflector& r) {
    BaseWeapon::Reflect(r);
    r.Field("bulletConfig", _bulletConfig);
    r.Field("ordinaryProjectileTemplate", _ordinaryProjectileTemplate);
    r.Field("secondaryProjectileTemplate", _secondaryProjectileTemplate);
}

glm::vec3 BallisticWeapon::AimPoint(const ITarget& target) const {
    return GetTargetPositionForHit(target, BulletSpawnPosition(), _bulletConfig.Speed);
}

// With no target the landing point lies Speed metres ahead, which is one second of flight: at
// speed 20, 20 m away.
glm::vec3 BallisticWeapon::LandingPoint() const {
    if (const ITarget* aimed = target()) {
        return AimPoint(*aimed);
    }
    return BulletSpawnPosition() + transform().forward() * _bulletConfig.Speed;
}

// Aims at a point raised above the middle of the line to the target, not at the target itself.
// With muzzle and landing both at height 1, 10 m apart, and a fly height of 2, that point is 5 m
// ahead at height 3, so the direction rises 2 for every 5 forward. At equal heights it is the
// arc's control point, which makes this the arc's starting direction.
glm::vec3 BallisticWeapon::GetDirectionForShootingInTarget(const ITarget& target) const {
    const glm::vec3 muzzle = BulletSpawnPosition();
    const glm::vec3 top =
        (muzzle + AimPoint(target)) * 0.5f + glm::vec3(0.0f, _bulletConfig.FlyHeight, 0.0f);
    return UnitToward(muzzle, top, transform().forward());
}

void BallisticWeapon::UseProjectile() {
    if (!_ordinaryProjectileTemplate) {
        Log::Error("Lobbing weapon on \"" + gameObject().path() + "\" has no grenade template");
        return;
    }
    const glm::vec3 muzzle = BulletSpawnPosition();
    const glm::vec3 landing = LandingPoint();
    // The same raised point as in GetDirectionForShootingInTarget; the two have to change
    // together, or the grenade would leave facing another way than the weapon aims.
    const glm::vec3 top =
        (muzzle + landing) * 0.5f + glm::vec3(0.0f, _bulletConfig.FlyHeight, 0.0f);
    const glm::quat rotation =
        engine::Mathf::LookRotation(UnitToward(muzzle, top, transform().forward()));
    engine::GameObject* made =
        engine::Assets::Instantiate(*_ordinaryProjectileTemplate, nullptr, muzzle, rotation);
    auto* grenade = MadeProjectile<BallisticProjecile>(*made, _ordinaryProjectileTemplate,
                                                       "BallisticProjecile");
    if (!grenade) {
        return;
    }
    // The configuration goes first because the flight time is fixed from the speed held at that
    // moment. If the movement still held 20 where 10 is configured, a 20 m flight would be timed
    // at 1 s instead of 2.
    grenade->SetConfig(_bulletConfig);
    grenade->SetTargetPosition(landing);
    grenade->SetShootInfo(ShootInfo(owner()));
    _lastProjectile = grenade;
    PlaySound(GRENADE_LAUNCH_SOUND);
}

void BallisticWeapon::UseSecondaryProjectile() {
    if (!_secondaryProjectileTemplate) {
        Log::Error("Lobbing weapon on \"" + gameObject().path() +
                   "\" has no secondary shot template");
        return;
    }
    const glm::vec3 muzzle = BulletSpawnPosition();
    const ITarget* aimed = target();
    // This shot heads directly for the aim point, with no raised middle.
    const glm::vec3 direction =
        aimed ? UnitToward(muzzle, AimPoint(*aimed), transform().forward()) : transform().forward();
    engine::GameObject* made = engine::Assets::Instantiate(
        *_secondaryProjectileTemplate, nullptr, muzzle, engine::Mathf::LookRotation(direction));
    auto* shot = MadeProjectile<OrdinaryProjectile>(*made, _secondaryProjectileTemplate,
                                                    "OrdinaryProjectile");
    if (!shot) {
        return;
    }
    // A fresh copy, so setting the damage to 0 leaves the weapon's own configuration alone for the
    // next grenade. Copying into the base type also drops the fly height, which a straight shot
    // has no use for.
    auto harmless = std::make_shared<BulletConfig>(_bulletConfig);
    harmless->SetDamage(0.0f);
    shot->SetConfig(std::move(harmless));
    shot->SetShootInfo(ShootInfo(owner()));
    _lastProjectile = shot;
}

} // namespace game
