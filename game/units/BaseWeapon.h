#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/units/Delay.h"
#include "game/units/IWeapon.h"
#include "game/units/TargetRef.h"

#include <glm/vec3.hpp>

namespace game {

class BaseProjectile;
class ITarget;
class Unit;

// The weapon a unit carries: it holds the current target, keeps the pause between shots, aims
// ahead of a moving target and makes the projectiles. The behaviour states set and drop the
// target and ask it to fire every physics tick; the pause decides whether a shot leaves.
//
// The target is held weakly and the weapon listens to its death, so a dying target is dropped;
// a new target replaces the old one's subscription, and a disabled or destroyed weapon leaves
// its target alone.
class BaseWeapon : public engine::Component, public IWeapon {
public:
    static constexpr float DEFAULT_DELAY = 0.5f;

    BaseWeapon() = default;
    // A copy has the designer settings, no target and no owner.
    BaseWeapon(const BaseWeapon& other);

    void SetOwnerUnit(Unit* owner);
    Unit* owner() const { return _owner.get(); }

    void SetTarget(ITarget* target);
    void RemoveTarget();
    ITarget* target() const { return _target.get(); }
    bool haveTarget() const { return static_cast<bool>(_target); }

    // Fires when the pause is over and restarts it; WaitDelay (and nothing else) otherwise.
    ShootResult Shoot() override;
    ShootResult ShootSecondary();
    // Ends the pause at once: the next shot may leave now.
    void ResetDelay() { _delayAroundShoots.ResetDelay(); }
    const Delay& delay() const { return _delayAroundShoots; }
    float delayTime() const { return _delay; }

    engine::Transform* rightHand() const { return _rightHand.get(); }
    engine::Transform* leftHand() const { return _leftHand.get(); }
    // The muzzle, or the weapon's own origin when it has none.
    glm::vec3 BulletSpawnPosition() const;
    // Where a shot must go to meet the target, which keeps moving along its facing at its
    // current speed, when a projectile of bulletSpeed leaves the muzzle now. Without a meeting
    // point the shot goes straight along the weapon's forward; when the meeting would lie in the
    // past it goes at the target's centre. shootPosition is not used (the muzzle is).
    virtual glm::vec3 GetTargetPositionForHit(const ITarget& target, const glm::vec3& shootPosition,
                                              float bulletSpeed) const;

    // The projectile the latest shot made; null once it is gone.
    virtual BaseProjectile* LastProjectile() const = 0;
    virtual void UseProjectile() = 0;
    virtual void UseSecondaryProjectile() = 0;
    virtual glm::vec3 GetDirectionForShootingInTarget(const ITarget& target) const = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    TargetRef _target;
    engine::Ref<Unit> _owner;
    engine::ObjectRef<engine::Transform> _rightHand; // where the model puts the hands
    engine::ObjectRef<engine::Transform> _leftHand;
    engine::ObjectRef<engine::Transform> _bulletSpawn; // the muzzle
    float _delay = DEFAULT_DELAY;                      // seconds between shots
    Delay _delayAroundShoots;
};

} // namespace game
