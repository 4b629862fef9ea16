#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/units/IDamageable.h"
#include "game/units/ITarget.h"

namespace engine {
class Collider;
}

namespace game {

// A practice target on the track: the agent's shooting aims at it like at an enemy, and the
// first hit of any size knocks it down, after which it is no target any more. It is in the
// registry while enabled and standing. (Its chest, fall animation and glow come with the
// dummies' own work.)
class LevelDummy : public engine::Component, public ITarget, public IDamageable {
public:
    LevelDummy() = default;
    LevelDummy(const LevelDummy& other); // no listeners; standing

    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override;
    glm::vec3 GetForward() const override;
    glm::vec3 GetCenter() const override;
    engine::Collider* GetCollider() const override { return _collider.get(); }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return true; }
    void TakeDamage(const DamageInfo& info) override;

    bool isAlive() const { return _isAlive; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LeaveRegistry();

    engine::Event<> _onDie;
    engine::Ref<engine::Collider> _collider;
    bool _isAlive = true; // standing
};

} // namespace game
