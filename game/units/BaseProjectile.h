#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/units/IProjectile.h"
#include "game/units/ITarget.h"
#include "game/units/ShootInfo.h"

namespace engine {
class Collider;
}

namespace game {

// A shot in flight, made by a weapon. It moves by itself every frame, is a target while it
// flies (enemy shots show on the agent's markers, shields stop them), and ends either by a hit
// (EndByHit: deactivated, OnDie and OnDestroyed raised, out of the registry) or by outliving its
// lifetime (destroyed without a word).
class BaseProjectile : public engine::Component, public ITarget, public IProjectile {
public:
    static constexpr float DEFAULT_LIFETIME = 20.0f;

    BaseProjectile() = default;
    // A copy has the designer settings only: no listeners, no shot.
    BaseProjectile(const BaseProjectile& other);

    // ITarget: a projectile is where its collider's box is, and is aimed at as standing.
    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override { return GetCenter(); }
    glm::vec3 GetForward() const override;
    glm::vec3 GetCenter() const override;
    engine::Collider* GetCollider() const override { return _collider.get(); }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return _canBeTarget; }
    // IProjectile: raised right after OnDie when the shot ends by a hit.
    engine::Event<>& OnDestroyed() override { return _onDestroyed; }

    // Weapons call it right after making the projectile: the shot's side is its shooter's.
    void SetShootInfo(const ShootInfo& info) { _shootInfo = info; }
    const ShootInfo& shootInfo() const { return _shootInfo; }
    void SetLifetime(float seconds) { _timeBeforeDestroy = seconds; }
    float lifetime() const { return _timeBeforeDestroy; }
    float flyTime() const { return _currentFlyTime; }
    bool hasEnded() const { return _ended; }
    // A shield has taken the shot away (it goes at the end of the frame).
    bool isRemoved() const { return _removed; }
    void MarkRemoved() { _removed = true; }

    virtual void SetDamage(float damage) = 0;
    virtual void SetSpeed(float speed) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

protected:
    // The frame's move, after the lifetime is checked.
    virtual void OnUpdate() = 0;
    // Ends the shot by a hit: at most once.
    void EndByHit();

private:
    engine::Event<> _onDie;
    engine::Event<> _onDestroyed;
    ShootInfo _shootInfo;
    float _currentFlyTime = 0.0f; // seconds since enabled
    engine::Ref<engine::Collider> _collider;
    bool _canBeTarget = true;
    float _timeBeforeDestroy = DEFAULT_LIFETIME;
    bool _ended = false;
    bool _removed = false;
};

} // namespace game
