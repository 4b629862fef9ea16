#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/units/IDamageable.h"
#include "game/units/ITarget.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
} // namespace engine

namespace game {

class ILootChest;

// A practice target on the track: the agent's shooting aims at it like at an enemy, and the
// first hit of any size, 0 included, knocks it down: its figure (the child "Dummy", whose
// animator has the trigger DIE_TRIGGER) falls, its chest (an ILootChest among its children,
// which the loot code provides) opens after its delay, OnDie is raised and its glow goes out.
// Knocked down it is no target any more and ignores further hits. It is in the registry while
// enabled and standing.
class LevelDummy : public engine::Component, public ITarget, public IDamageable {
public:
    static constexpr const char* FIGURE_CHILD = "Dummy";
    static constexpr const char* DIE_TRIGGER = "DieTrigger";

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
    ILootChest* chest() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LeaveRegistry();

    engine::Event<> _onDie;
    engine::Ref<engine::Component> _chest; // the component that is the ILootChest, or none
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::ParticleSystem> _glowVfx; // the first effect among the children
    bool _isAlive = true;                         // standing
};

} // namespace game
