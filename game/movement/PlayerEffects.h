#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"

#include <glm/vec3.hpp>

namespace engine {
class CloneMap;
}

namespace game {

// The agent's own effects, children of the agent: a flash when it changes behaviour and a blast
// that can be shown anywhere around it. Designer wiring (animation events, a behaviour's
// switch) plays them; no game rule depends on them.
class PlayerEffects : public engine::Component {
public:
    void PlayChangeVFX(); // the change flash, where it stands
    // The blast at a world position: the effect stays a child of the agent, placed at the point
    // in the agent's space, and plays from the start.
    void PlayExplotionEffectOnPosition(const glm::vec3& position);

    engine::ParticleSystem* changeEffect() const { return _changeEffect.get(); }
    engine::ParticleSystem* explotionEffect() const { return _explotionEffect.get(); }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::ObjectRef<engine::ParticleSystem> _changeEffect;
    engine::ObjectRef<engine::ParticleSystem> _explotionEffect;
};

} // namespace game
