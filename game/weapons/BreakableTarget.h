#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/units/IDestructible.h"

namespace engine {
class Collider;
}

namespace game {

// What every object the agent's melee breaks has in common (walls, loot boxes, boxes on ropes,
// lever arms): it stands in its world's target registry while it is enabled and whole, answers
// for where it is with the box of its own collider, and breaks once. Breaking runs what the kind
// does, takes it out of the registry (the fever meter hears of it there) and raises OnDie, in
// that order; a second Destruct does nothing, whoever calls it, so parts are never cut twice
// and a lever never flips back.
class BreakableTarget : public engine::Component, public IDestructible {
public:
    BreakableTarget() = default;
    // A copy is whole and has no listeners.
    BreakableTarget(const BreakableTarget& other);

    // ITarget.
    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override; // the centre of the own collider's world box
    glm::vec3 GetForward() const override;
    glm::vec3 GetCenter() const override; // the same as GetPosition
    engine::Collider* GetCollider() const override { return _collider.get(); }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return true; }

    // IDestructible: breaks it, once.
    void Destruct(const glm::vec3& point) final;
    bool isBroken() const { return _broken; }

    void Awake() override;
    void OnEnable() override;  // into the registry, unless broken
    void OnDisable() override; // out of it

protected:
    // What breaking does for this kind; point is where the blow struck.
    virtual void Break(const glm::vec3& point) = 0;

private:
    void LeaveRegistry();

    engine::Event<> _onDie;
    engine::Ref<engine::Collider> _collider; // on the object itself
    bool _broken = false;
};

} // namespace game
