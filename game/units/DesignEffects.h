#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "game/movement/NitroEffect.h"
#include "game/units/DesignAnimator.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

// The particle effects of a vehicle model, switched on and off by what the vehicle does: moving
// (dust and trails, and the model's own moving animation), landing on the road, touching water,
// the nitro, and the wind over the ground. All of them start switched off; the shop's preview
// keeps the moving and nitro ones off.
class DesignEffects : public engine::Component {
public:
    using Effects = std::vector<engine::ObjectRef<engine::ParticleSystem>>;

    void PlayMovingEffects(bool on);
    void PlayRoadLandEffects(bool on);
    void PlayNitroEffects(bool on);
    void PlayWaterContactEffects(bool on);
    void PlayWindGroundEffects(bool on);
    // Puts every wind-over-the-ground effect at a world pose (under the vehicle, on the road).
    void SetWindGroundEffects(const glm::vec3& position, const glm::quat& rotation);
    void SetNitroBallonEffectState(bool on);

    const Effects& movingEffects() const { return _movingEffects; }
    const Effects& nitroEffects() const { return _nitroEffects; }

    // Switches every direct child of the holder off.
    void Start() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    // On: the effect's object on, and playing if it had stopped. Off: stopped, object off.
    static void Play(const Effects& effects, bool on);

    Effects _movingEffects;
    Effects _roadLandEffects;
    Effects _waterContactEffects;
    Effects _nitroEffects;
    Effects _windGroundEffects;
    engine::ObjectRef<NitroEffect> _nitroBallonEffect;
    engine::ObjectRef<DesignAnimator> _animator;
};

} // namespace game
