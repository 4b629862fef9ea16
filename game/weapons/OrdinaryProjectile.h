#pragma once

#include "engine/core/Ref.h"
#include "game/units/BaseProjectile.h"
#include "game/units/BulletConfig.h"

#include <memory>

namespace game {

class DefenceShield;
class ForwardProjectileMovement;
class ProjectileView;

// A straight shot. It flies on through anything but a shield, a damageable thing that is not of
// its shooter's side, and the road: a shield or the road ends it with the missed-hit effect; a
// damageable takes the shot's damage, truncated to whole hit points.
class OrdinaryProjectile : public BaseProjectile {
public:
    static constexpr const char* ROAD_LAYER = "Road";

    OrdinaryProjectile() = default;
    OrdinaryProjectile(const OrdinaryProjectile& other); // no configuration yet

    // The configuration is shared with the weapon that fired the shot.
    void SetConfig(std::shared_ptr<BulletConfig> config);
    const std::shared_ptr<BulletConfig>& config() const { return _config; }
    void SetDamage(float damage) override;
    void SetSpeed(float speed) override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnUpdate() override;

private:
    void EndOnShield(DefenceShield& shield);

    engine::Ref<ProjectileView> _view;
    std::shared_ptr<BulletConfig> _config;
    engine::Ref<ForwardProjectileMovement> _movement;
    // Where the shot was at the last two physics steps: the path the step's contacts cover.
    glm::vec3 _lastStepPosition{0.0f};
    glm::vec3 _stepPosition{0.0f};
};

} // namespace game
