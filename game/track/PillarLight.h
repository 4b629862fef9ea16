#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A pillar of light standing on the track: the first unit to run into it bursts it (the hit
// effect where the unit's collider is, three times its size, for HIT_LIFETIME) and it is gone.
class PillarLight : public engine::Component {
public:
    static constexpr float HIT_LIFETIME = 2.0f; // seconds the burst is kept
    static constexpr float HIT_SCALE = 3.0f;

    bool isBurst() const { return _burst; }

    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::AssetRef<engine::Template> _hit; // the burst; none: the pillar just goes out
    bool _burst = false;                     // two units entering in one step burst it once
};

} // namespace game
