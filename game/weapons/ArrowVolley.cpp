/*
 * Runs a one-shot hazard from two sides that meet in a few flags. FixedUpdate measures the
 * distance to the player and starts a tween sequence through Move, whose completion calls EndMove;
 * _isActive bars a second move meanwhile and stays set after the firing one. Independently, the
 * strike zone's enter and exit events start and stop the Damaging routine, which deals the hits.
 * The zone is switched on only for the firing sweep, so the approach harms nobody, and EndMove
 * closes both sides together.
 */
#include "game/weapons/ArrowVolley.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "game/units/UnitCommand.h"
#include "game/util/Log.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game {

// Settings are listed one by one so that the running state falls back to its defaults; in
// particular _subscribed starts false, since the copy has not joined the zone's events. A new
// designer setting has to be added both here and in Reflect. The object references are copied as
// they are and go through the clone map in OnCloned.
ArrowVolley::ArrowVolley(const ArrowVolley& other)
    : engine::Component(other), _damageAmount(other._damageAmount),
      _attackDelay(other._attackDelay), _visibleRange(other._visibleRange),
      _attackRange(other._attackRange), _moveTime(other._moveTime), _movePoint(other._movePoint),
      _moveEndPoint(other._moveEndPoint), _fx(other._fx), _trigger(other._trigger),
      _view(other._view) {}

void ArrowVolley::Reflect(engine::Reflector& r) {
    r.Field("damage", _damageAmount);
    r.Field("attackDelay", _attackDelay);
    r.Field("visibleRange", _visibleRange);
    r.Field("attackRange", _attackRange);
    r.Field("moveTime", _moveTime);
    r.Field("movePoint", _movePoint);
    r.Field("moveEndPoint", _moveEndPoint);
    r.Field("fx", _fx);
    r.Field("trigger", _trigger);
    r.Field("view", _view);
}

void ArrowVolley::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void ArrowVolley::Awake() {
    if (engine::ParticleSystem* fx = _fx.get()) {
        fx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
    if (CallbackTrigger* zone = _trigger.get()) {
        // Removing before adding leaves a single subscription even if Awake runs more than once.
        zone->OnEnterEvent.Remove(this, &ArrowVolley::TryDamage);
        zone->OnEnterEvent.Add(this, &ArrowVolley::TryDamage);
        zone->OnExitEvent.Remove(this, &ArrowVolley::StopDamage);
        zone->OnExitEvent.Add(this, &ArrowVolley::StopDamage);
        _subscribed = true;
    }
    // Each hit uses this one value, so a change to _damageAmount after waking has no effect on the
    // hits.
    _damage = DamageInfo(nullptr, float(_damageAmount), false);
    SetStrikeZone(false);
    if (!_movePoint || !_moveEndPoint) {
        Log::Error("ArrowVolley on \"" + gameObject().path() + "\" has no " +
                   (_movePoint ? "moveEndPoint" : "movePoint") + ": it never fires");
    }
}

// The strike zone may outlive the volley (it need not be its child): it must not call a volley
// that is gone.
void ArrowVolley::OnDestroy() {
    if (_sequence) {
        _sequence->Kill();
        _sequence.reset();
    }
    if (CallbackTrigger* zone = _trigger.get(); zone && _subscribed) {
        zone->OnEnterEvent.Remove(this, &ArrowVolley::TryDamage);
        zone->OnExitEvent.Remove(this, &ArrowVolley::StopDamage);
    }
    _subscribed = false;
}

// With the default settings, a player 30 away starts an approach lasting 1 s, and one 15 away
// starts the 2 s sweep. The nearer range is tested first because it lies inside the wider one. No
// distance is checked during a move, so a player who comes into attack range during the approach
// triggers the sweep only after it ends. Distances are taken from the volley's own transform, not
// from the carrier that moves.
void ArrowVolley::FixedUpdate() {
    if (_isActive) {
        return;
    }
    TargetLocator* registry = TargetLocator::Find(world());
    Unit* player = registry ? registry->GetPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    const float distance = glm::distance(player->GetPosition(), transform().position());
    if (distance < _attackRange) {
        if (engine::Transform* end = _moveEndPoint.get()) {
            Move(end->position(), _moveTime, true);
        }
    } else if (distance < _visibleRange) {
        Move(transform().position(), _moveTime * 0.5f, false);
    }
}

// The sequence ends with a callback that holds the volley weakly, and dies with it.
void ArrowVolley::Move(const glm::vec3& point, float time, bool fire) {
    engine::Transform* carrier = _movePoint.get();
    if (carrier == nullptr) {
        return;
    }
    // Set only once the carrier is known to exist; a volley without one stays inactive and does
    // nothing.
    _isActive = true;
    if (engine::GameObject* view = _view.get()) {
        view->SetActive(true);
    }
    _sequence = engine::Tweens::NewSequence();
    _sequence->SetTarget(this);
    auto carry = engine::Tweens::Move(*carrier, point, time);
    carry->SetEase(engine::Ease::Linear);
    _sequence->Append(carry);
    if (fire) {
        SetStrikeZone(true);
        if (engine::ParticleSystem* fx = _fx.get()) {
            fx->Play();
        }
        if (CallbackTrigger* zone = _trigger.get()) {
            // Joined, not appended, so the zone moves while the look is carried. Both tweens share
            // end point, time and linear easing, which makes them arrive together.
            auto sweep = engine::Tweens::Move(zone->transform(), point, time);
            sweep->SetEase(engine::Ease::Linear);
            _sequence->Join(sweep);
        }
    }
    engine::Ref<ArrowVolley> self(this);
    _sequence->OnComplete([self, fire] {
        if (self) {
            self->EndMove(fire);
        }
    });
}

void ArrowVolley::EndMove(bool fire) {
    _sequence.reset();
    if (!fire) {
        _isActive = false; // the approach may come again
        return;
    }
    // _isActive is deliberately not cleared on this branch: it keeps FixedUpdate from starting
    // another move.
    _spent = true;
    if (engine::ParticleSystem* fx = _fx.get()) {
        fx->Stop();
    }
    // A spent volley's arrows stop falling too, or they would rain for ever on a harmless road.
    if (engine::GameObject* view = _view.get()) {
        view->SetActive(false);
    }
    // Ends the hits directly, without relying on an exit event from the zone that is switched off
    // next.
    StopDamaging();
    SetStrikeZone(false);
}

void ArrowVolley::SetStrikeZone(bool on) {
    if (CallbackTrigger* zone = _trigger.get()) {
        zone->gameObject().SetActive(on);
    }
}

void ArrowVolley::TryDamage(engine::Collider& other) {
    auto* unit = other.gameObject().GetComponent<Unit>();
    if (unit == nullptr || unit->commandType() != UnitCommand::Player) {
        return;
    }
    _player = unit;
    // A repeated entry replaces the running routine, so two loops never deal damage side by side.
    // The flag is raised before the new routine starts because the loop tests it before its first
    // hit.
    StopRoutine(_damaging);
    _isAttacking = true;
    _damaging = StartRoutine(Damaging());
}

// Only the unit being hit ends the damage by leaving; other colliders passing out of the zone
// change nothing.
void ArrowVolley::StopDamage(engine::Collider& other) {
    if (_player && other.gameObject().GetComponent<Unit>() == _player.get()) {
        StopDamaging();
    }
}

void ArrowVolley::StopDamaging() {
    StopRoutine(_damaging);
    _damaging = {};
    _isAttacking = false;
}

// A pause that is no number or not positive waits one frame between hits, never none at all.
engine::Routine ArrowVolley::Damaging() {
    // The first hit comes before any wait: with a delay of 0.5 s, a stay of 1.2 s brings about
    // three hits, at 0, 0.5 and 1.0 s. The player is looked up again after every pause, since the
    // unit may be gone by then.
    while (_isAttacking) {
        Unit* player = _player.get();
        if (player == nullptr) {
            break;
        }
        player->TakeDamage(_damage);
        co_await engine::Seconds{std::isfinite(_attackDelay) ? _attackDelay : 0.0f};
    }
    _isAttacking = false;
}

} // namespace game
