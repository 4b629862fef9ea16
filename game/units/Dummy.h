#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/units/IDamageable.h"
#include "game/units/ITarget.h"

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace game {

class ILootChest;

// A dummy with hit points behind the finish: the finish shooting hurts it directly (Damage) and
// projectiles through TakeDamage. At 0 it falls (its animator's DIE_TRIGGER), opens its chest
// after the chest's delay and raises OnDie; after that every hit is ignored. It is never in the
// target registry: the finish aims at it itself.
class Dummy : public engine::Component, public ITarget, public IDamageable {
public:
    static constexpr const char* DIE_TRIGGER = "DieTrigger";

    Dummy() = default;
    Dummy(const Dummy& other); // the designer settings; no listeners, not yet standing

    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override;
    glm::vec3 GetForward() const override;
    glm::vec3 GetCenter() const override;
    engine::Collider* GetCollider() const override { return _collider.get(); }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return true; }
    void TakeDamage(const DamageInfo& info) override;

    // Takes `damage` hit points; a damage of no number is refused with an error line.
    void Damage(float damage);
    // Standing: from its first frame until its hit points run out.
    bool IsAlive() const { return _alive; }
    float currentHealth() const { return _currentHealth; }
    ILootChest* chest() const;

    void Awake() override;
    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Fall();

    float _health = 1.0f; // hit points it starts with
    engine::Event<> _onDie;
    engine::Ref<engine::Component> _chest; // the component that is the ILootChest, or none
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;
    float _currentHealth = 0.0f;
    bool _alive = false;
};

} // namespace game
