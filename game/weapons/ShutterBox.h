#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class BoxCollider;
class GameObject;
class Rigidbody;
struct Collision;
} // namespace engine

namespace game {

// A wooden crate on the track that bursts when the agent rams it: the crate stops blocking at
// once, the agent is held back to (1 - slowPower) of its run speed for `slowTime` seconds, and
// `blowDelay` seconds later the crate's planks (the rigid bodies of its direct children) fly
// away from where it was struck, as debris. It bursts once.
class ShutterBox : public engine::Component {
public:
    static constexpr const char* BREAK_SOUND = "CrateBreak";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* AGENT_TAG = "Agent";

    // The unit direction in which a part at `part` flies from a blow at `contact`; straight up
    // for a part at the contact point itself.
    static glm::vec3 AwayFrom(const glm::vec3& contact, const glm::vec3& part);

    bool isBurst() const { return _isBurst; }
    bool partsFlying() const { return _partsFlying; }
    glm::vec3 blowPoint() const { return _blowPoint; } // where the ram struck it
    const std::vector<engine::Ref<engine::Rigidbody>>& parts() const { return _parts; }

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Burst(glm::vec3 contact);
    void ThrowParts(const glm::vec3& contact);

    float _blowForce = 2.0f;
    float _blowDelay = 0.1f;
    engine::AssetRef<engine::Template> _blowFx;
    float _slowTime = 0.5f;
    float _slowPower = 0.5f; // 0 to 1: the share of the run speed taken away

    std::vector<engine::Ref<engine::Rigidbody>> _parts;
    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<engine::BoxCollider> _box;
    bool _isBurst = false;     // rammed: it no longer blocks
    bool _partsFlying = false; // the planks have been thrown
    glm::vec3 _blowPoint{0.0f};
};

} // namespace game
