#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

// A projectile's look: the muzzle flash when it starts and the effect where it hits. It also
// removes the projectile's object 5 s after the start, whatever became of the shot.
class ProjectileView : public engine::Component {
public:
    static constexpr float VIEW_LIFETIME = 5.0f;
    // How long an effect stays when its template has no particle system to time it.
    static constexpr float EFFECT_FALLBACK_LIFETIME = 1.0f;

    void DamageHitEffect(); // a hit on a unit
    void MissedHitEffect(); // a hit on the road, a shield or a boss
    void DummyHitEffect();  // a hit on a damageable that is not a unit

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Spawn(const engine::AssetRef<engine::Template>& effect);
    static void DestroyAfterItsEffect(engine::GameObject& effect);

    float _hitOffset = 0.0f;            // how far back along the flight the hit effect is shown
    bool _useFirePointRotation = false; // effects face back along the flight (a half turn)
    glm::vec3 _rotationOffset{0.0f};    // Euler degrees; a fixed turn for effects when not zero
    engine::AssetRef<engine::Template> _hit;
    engine::AssetRef<engine::Template> _missedHit;
    engine::AssetRef<engine::Template> _dummyHit;
    engine::AssetRef<engine::Template> _flash;
};

} // namespace game
