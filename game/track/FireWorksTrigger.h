#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game {

// A celebration gate over the track: every time the agent (tagged "Player") passes through its
// trigger volume, all the fireworks below it go off and the confetti sound plays.
class FireWorksTrigger : public engine::Component {
public:
    static constexpr const char* AGENT_TAG = "Player";
    static constexpr const char* SOUND = "Confetti";

    const std::vector<engine::Ref<engine::ParticleSystem>>& fireworks() const { return _vfxs; }
    int bursts() const { return _bursts; } // times it went off

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _vfxs;
    int _bursts = 0;
};

} // namespace game
