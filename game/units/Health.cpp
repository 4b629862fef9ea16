/*
 * Keeps a unit's hit points between zero and the record's maximum. ApplyDamage and Kill take them
 * down and both end in Die, while Update restores them over time; all of these wait for Init.
 * Being alive is not a flag but simply points above zero, so the points reach 0 before Die runs
 * and a death handler that calls back in finds the unit dead.
 */
#include "game/units/Health.h"

#include "engine/core/Time.h"
#include "game/units/ModelController.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

// The copy is not initialised, so it refuses hits and does not regenerate until its own Init,
// although its copied points may say it is alive.
Health::Health(const Health& other)
    : engine::Component(other), _blockDefaultDamage(other._blockDefaultDamage),
      _blockAllDamage(other._blockAllDamage), _conf(other._conf), _maxHpAmount(other._maxHpAmount),
      _hpAmount(other._hpAmount) {}

void Health::Init(Unit& agent, const ConfHealth& conf, DeathCallback deathCallback) {
    _agent = &agent;
    _conf = conf;
    _death = std::move(deathCallback);
    _isInitialised = true;
    // A record without a usable maximum would make every fraction meaningless.
    _maxHpAmount = std::isfinite(conf.hp) && conf.hp > 0.0f ? conf.hp : 0.0f;
    _hpAmount = _maxHpAmount;
    // With a maximum of 0 the unit counts as dead from the start: hits and Kill return early, and
    // the death handler does not run.
    if (_maxHpAmount == 0.0f) {
        Log::Error("Health of \"" + gameObject().path() + "\": the record gives no hit points (" +
                   std::to_string(conf.hp) + ")");
    }
}

bool Health::ApplyDamage(const DamageInfo& info) {
    if (!_isInitialised || !isAlive() || _blockAllDamage) {
        return false;
    }
    float damage = info.Damage;
    if (std::isnan(damage)) {
        Log::Error("Health of \"" + gameObject().path() + "\": a hit of no number was refused");
        return false;
    }
    if (_blockDefaultDamage) {
        if (!info.Breaking) {
            OnDamage.Invoke(0.0f);
            return false;
        }
        // A breaking hit of 2 on a defending unit with 3 of 3 points costs 1, leaves 2 and reports
        // about 0.67.
        damage *= 0.5f;
    }
    _hpAmount = std::clamp(_hpAmount - damage, 0.0f, _maxHpAmount);
    if (Unit* agent = _agent.get()) {
        if (ModelController* model = agent->modelController()) {
            model->GetHit();
        }
    }
    // The maximum is above 0 here, since a living unit has points and they never exceed it. This
    // comes before Die, which drops the subscribers, so they still hear of the fatal hit.
    OnDamage.Invoke(_hpAmount / _maxHpAmount);
    if (_hpAmount <= 0.0f) {
        Die();
    }
    return true;
}

void Health::Kill() {
    if (!_isInitialised || !isAlive()) {
        return;
    }
    _hpAmount = 0.0f;
    Die();
}

// The handler is moved out first: whatever it does (another blast, a Kill), it runs once.
void Health::Die() {
    DeathCallback death = std::move(_death);
    // A moved-from std::function is not guaranteed to be empty, so it is emptied explicitly.
    _death = nullptr;
    if (death) {
        death(DeathInfo{});
    }
    OnDamage.Clear();
}

void Health::Update() {
    const float perSecond = regeneration();
    if (!_isInitialised || !isAlive() || perSecond == 0.0f || !std::isfinite(perSecond)) {
        return;
    }
    _hpAmount = std::clamp(_hpAmount + perSecond * engine::Time::deltaTime(), 0.0f, _maxHpAmount);
}

} // namespace game
