#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game {

class ExplosiveBarrel;

// A tripwire across the track with explosive barrels beside it. The first unit of either side
// to cross the wire (the trap's own trigger volume) sets every barrel off; breaking the box the
// wire is tied to (ExplotionBoxexWithRope) cuts it instead, and the trap is harmless from then
// on. Either way the trap is spent: the rope is no longer drawn.
class Trap : public engine::Component {
public:
    static constexpr const char* EXPLOSION_SOUND = "GrenadeExplosion";

    // Springs the trap: every barrel that has not gone off yet explodes, in order.
    void Use();
    // Cuts the wire: disarmed for good, its trigger switched off.
    void Diffuse();
    bool isDestructed() const { return _isDestructed; }

    void Update() override; // draws the wire while armed
    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Disarm();

    std::vector<engine::ObjectRef<ExplosiveBarrel>> _barrsels;
    std::vector<engine::ObjectRef<engine::Transform>> _jointAnchors; // what the wire runs through
    engine::ObjectRef<engine::LineRenderer> _line;
    bool _isDestructed = false; // used or disarmed
};

} // namespace game
