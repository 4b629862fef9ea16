/*
 * Runs a meter with two phases. While it charges, events from the owner's health and the target
 * registry add points or empty it; once it is full, Update blocks all damage to the owner and
 * drains it, and the events no longer count. Init has to come before the rest: until then enabling
 * subscribes to nothing and Update returns at once.
 */
#include "game/units/Fever.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/units/Health.h"
#include "game/units/IDestructible.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"

#include <cmath>

namespace game {

Fever::Fever(const Fever& other)
    : engine::Component(other), _maxValue(other._maxValue), _scoreForKill(other._scoreForKill),
      _fallScale(other._fallScale), _remainingWorkTimeForTick(other._remainingWorkTimeForTick),
      _tickCount(other._tickCount), _shieldEfffect(other._shieldEfffect) {}

void Fever::Reflect(engine::Reflector& r) {
    r.Field("maxValue", _maxValue);
    r.Field("scoreForKill", _scoreForKill);
    r.Field("fallScale", _fallScale);
    r.Field("remainingWorkTimeForTick", _remainingWorkTimeForTick);
    r.Field("tickCount", _tickCount);
    r.Field("shieldEffect", _shieldEfffect);
}

void Fever::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void Fever::Init(Unit& owner) {
    _owner = &owner;
    // The bar is built here rather than in the constructor, so that it takes the size the settings
    // hold by now.
    _bar = FillBar(_maxValue);
    _initialised = true;
    // An Init on a disabled component leaves the subscribing to OnEnable.
    if (isActiveAndEnabled()) {
        Subscribe();
    }
}

void Fever::OnEnable() {
    if (_initialised) {
        Subscribe();
    }
}

void Fever::OnDisable() {
    Unsubscribe();
}

void Fever::OnDestroy() {
    Unsubscribe();
}

// Removed first, so that a second Init or enable keeps each handler once.
void Fever::Subscribe() {
    Unsubscribe();
    if (Unit* owner = _owner.get()) {
        if (Health* health = owner->health()) {
            // Both handlers hear every hit and split it by the fraction: 0.3 empties the meter, 0
            // adds the blocked-hit score.
            health->OnDamage.Add(this, &Fever::OnAppliedDamage);
            health->OnDamage.Add(this, &Fever::OnBlockedDamage);
        }
    }
    TargetLocator::Of(world()).OnRemove.Add(this, &Fever::OnTargetRemoved);
}

void Fever::Unsubscribe() {
    if (Unit* owner = _owner.get()) {
        if (Health* health = owner->health()) {
            health->OnDamage.Remove(this, &Fever::OnAppliedDamage);
            health->OnDamage.Remove(this, &Fever::OnBlockedDamage);
        }
    }
    // Looks the registry up with Find and accepts null: with no registry there is no handler to
    // take off.
    if (TargetLocator* registry = TargetLocator::Find(world())) {
        registry->OnRemove.Remove(this, &Fever::OnTargetRemoved);
    }
}

void Fever::OnAppliedDamage(float fraction) {
    if (!_isWorking && fraction > 0.0f) {
        _bar.SetValue(0.0f);
    }
}

void Fever::OnBlockedDamage(float fraction) {
    if (!_isWorking && fraction <= 0.0f) {
        Add(BLOCKED_HIT_SCORE);
    }
}

void Fever::OnTargetRemoved(ITarget& target) {
    if (_isWorking) {
        return;
    }
    // Destructibles are settled here, wall or not, and never reach the unit test below.
    if (auto* destructible = dynamic_cast<IDestructible*>(&target)) {
        if (destructible->IsWall()) {
            Add(_scoreForKill * 0.5f);
        }
        return;
    }
    auto* unit = dynamic_cast<Unit*>(&target);
    Unit* owner = _owner.get();
    // A removal counts by side alone, whoever caused it; with the default settings five enemy
    // units fill the meter of 10.
    if (unit && owner && unit->commandType() != owner->commandType()) {
        Add(_scoreForKill);
    }
}

void Fever::Add(float score) {
    _bar.Add(score);
}

void Fever::SetShieldEffectState(bool on) {
    if (engine::ParticleSystem* effect = _shieldEfffect.get()) {
        effect->gameObject().SetActive(on);
    }
}

void Fever::Update() {
    // Written as a negation so that a maximum of no number stops here too.
    if (!_initialised || !(_bar.maxValue() > 0.0f)) {
        return;
    }
    Unit* owner = _owner.get();
    Health* health = owner ? owner->health() : nullptr;
    // Checked before the drain below, so the frame that empties the meter still protects the
    // owner; the block is lifted on the next Update.
    if (_isWorking && _bar.IsEmpty()) {
        _isWorking = false;
        _bar.SetValue(0.0f);
        if (health) {
            health->SetBlockAllDamage(false);
        }
        SetShieldEffectState(false);
    } else if (!_isWorking && _bar.IsFilled()) {
        _isWorking = true;
        if (health) {
            health->SetBlockAllDamage(true);
        }
        SetShieldEffectState(true);
    }
    if (_isWorking) {
        // At the default 2 points a second a full meter of 10 lasts 5 seconds.
        _bar.Remove(_fallScale * engine::Time::deltaTime());
        Blink();
    }
}

// A drain of 0 (or of no number) never reaches the end, and a closing stretch without steps has
// nothing to blink: the effect then simply stays as it is.
void Fever::Blink() {
    const float secondsLeft = _bar.value() / _fallScale;
    if (!(secondsLeft < _remainingWorkTimeForTick)) {
        return;
    }
    // Half a blink, shown or hidden: 2 seconds over 4 blinks makes steps of 0.25 seconds.
    const float step = _remainingWorkTimeForTick / float(_tickCount) * 0.5f;
    const double steps = double(secondsLeft) / double(step);
    if (!(step > 0.0f) || !std::isfinite(steps)) {
        return;
    }
    // With those steps 1.9 seconds left gives 7.6, rounded up to 8, and shows the effect; 1.7
    // gives 6.8, rounded up to 7, and hides it.
    const double n = std::ceil(steps);
    SetShieldEffectState(std::fmod(n, 2.0) == 0.0);
}

} // namespace game
