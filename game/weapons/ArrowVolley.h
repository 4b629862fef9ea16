#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/movement/CallbackTrigger.h"
#include "game/units/DamageInfo.h"

#include <memory>

namespace engine {
class Collider;
class Sequence;
} // namespace engine

namespace game {

class Unit;

// Archers' arrows raining on a strip of track. When the agent comes within `visibleRange` the
// volley's look (`view`, carried by `movePoint`) comes to its place; within `attackRange` the
// rain sweeps from there to `moveEndPoint` in `moveTime` seconds, with the strike zone (a
// CallbackTrigger) moving along under it. While the agent stands in the strike zone it takes
// `damage` every `attackDelay` seconds (an ordinary hit, which a defence blocks); none once it
// has left. The volley fires once and is spent: its look goes when the sweep ends.
class ArrowVolley : public engine::Component {
public:
    ArrowVolley() = default;
    // A copy has the designer settings only: not moving, nobody in the strike zone.
    ArrowVolley(const ArrowVolley& other);

    bool isActive() const { return _isActive; } // moving now, or spent
    bool isAttacking() const { return _isAttacking; }
    bool isSpent() const { return _spent; }
    CallbackTrigger* trigger() const { return _trigger.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Move(const glm::vec3& point, float time, bool fire);
    void EndMove(bool fire);
    void TryDamage(engine::Collider& other);
    void StopDamage(engine::Collider& other);
    void StopDamaging();
    void SetStrikeZone(bool on);
    engine::Routine Damaging();

    // Designer settings.
    int _damageAmount = 1;
    float _attackDelay = 0.5f; // seconds between two hits
    float _visibleRange = 40.0f;
    float _attackRange = 20.0f;
    float _moveTime = 2.0f;
    engine::ObjectRef<engine::Transform> _movePoint;
    engine::ObjectRef<engine::Transform> _moveEndPoint;
    engine::ObjectRef<engine::ParticleSystem> _fx; // the falling arrows
    engine::ObjectRef<CallbackTrigger> _trigger;   // the strike zone
    engine::ObjectRef<engine::GameObject> _view;

    DamageInfo _damage; // built when woken: no shooter, not breaking
    engine::Ref<Unit> _player;
    engine::RoutineHandle _damaging;
    std::shared_ptr<engine::Sequence> _sequence;
    bool _isActive = false;
    bool _isAttacking = false;
    bool _spent = false;
    bool _subscribed = false;
};

} // namespace game
