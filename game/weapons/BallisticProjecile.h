#pragma once

#include "engine/core/Ref.h"
#include "game/units/BaseProjectile.h"
#include "game/weapons/BallisticBulletConfig.h"

#include <memory>

namespace game {

class BallisticProjectileMovement;
class DefenceShield;
class ProjectileView;

// A lobbed grenade. It acts on its first contact only:
// - a raised shield: its owner takes a hit of 0 (a defending agent blocks it, which the fever
//   counts; an enemy behind its shield flashes) and the grenade ricochets off with its sound;
//   the shield takes the grenade away, so it raises no end of its own;
// - a damageable thing of the other side: the hit effect, the explosion's sound and the
//   grenade's damage in whole hit points; a unit of the shooter's side is passed by;
// - anything else solid (the road, a wall, a prop): the missed-hit effect.
// Other trigger volumes (pickups, other shots, track triggers) are flown through.
class BallisticProjecile : public BaseProjectile {
public:
    BallisticProjecile() = default;
    BallisticProjecile(const BallisticProjecile& other); // no configuration, no contact yet

    // The grenade's own configuration: speed and fly height go to its arc.
    void SetConfig(const BallisticBulletConfig& config);
    const BallisticBulletConfig& config() const { return _config; }
    // Sets the arc's landing point; after SetConfig, since the flight's time takes the speed.
    void SetTargetPosition(const glm::vec3& landing);
    void SetDamage(float damage) override { _config.Damage = damage; }
    // The time to the landing point stays as it was set.
    void SetSpeed(float speed) override;
    BallisticProjectileMovement* movement() const { return _movement.get(); }
    bool hasActed() const { return _acted; } // its first contact came

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnUpdate() override;

private:
    void Ricochet(DefenceShield& shield);

    engine::Ref<ProjectileView> _view;
    BallisticBulletConfig _config;
    engine::Ref<BallisticProjectileMovement> _movement;
    bool _acted = false;
    // Where the grenade was at the last two physics steps: the path the step's contacts cover.
    glm::vec3 _lastStepPosition{0.0f};
    glm::vec3 _stepPosition{0.0f};
};

} // namespace game
