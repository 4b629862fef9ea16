#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/units/ITarget.h"

namespace engine {
class Collider;
}

namespace game {

// A marker that units may aim at and that nothing can hurt: a training post. It is a target
// while enabled (when `canBeTarget`); switched off it leaves the registry and raises OnDie, so
// that every weapon aiming at it lets go.
class TargetDummy : public engine::Component, public ITarget {
public:
    TargetDummy() = default;
    TargetDummy(const TargetDummy& other); // the designer setting; no listeners

    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override;
    glm::vec3 GetForward() const override;
    glm::vec3 GetCenter() const override; // the collider's box centre
    engine::Collider* GetCollider() const override { return _collider.get(); }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return _canBeTarget; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

private:
    bool _canBeTarget = true;
    engine::Event<> _onDie;
    engine::Ref<engine::Collider> _collider;
};

} // namespace game
