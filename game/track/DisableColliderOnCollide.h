#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
} // namespace engine

namespace game {

// A prop that hangs where it was placed (its body's gravity off) until something hits it: then
// it drops. When the agent (tagged "Player") runs into it, it hops up a little, lets the agent
// through (its collider off) and falls away, gone LIFETIME seconds later.
class DisableColliderOnCollide : public engine::Component {
public:
    static constexpr const char* AGENT_TAG = "Player";
    static constexpr float LIFETIME = 5.0f; // seconds from the agent's hit until it goes
    static constexpr float HOP = 0.1f;      // the upward impulse it takes then

    bool isDropped() const { return _dropped; } // hit by anything: falling
    bool isHitByAgent() const { return _hitByAgent; }

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _dropped = false;
    bool _hitByAgent = false; // once: the hop and the timed end are the agent's
};

} // namespace game
