#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/config/records/ConfHealth.h"
#include "game/units/DamageInfo.h"
#include "game/units/DeathInfo.h"

#include <functional>

namespace game {

class Unit;

// A unit's hit points and the rules of damage. Every hit in the game comes through ApplyDamage
// (or Kill): a dead unit and a unit under the fever shield refuse hits; a defending unit blocks
// ordinary hits and takes half of breaking ones. A unit that was never initialised (its record
// could not be read) takes no damage at all, and its owner's death handler runs once at most.
class Health : public engine::Component {
public:
    using DeathCallback = std::function<void(const DeathInfo&)>;

    static constexpr float DEFAULT_MAX_HP = 3.0f; // before Init

    Health() = default;
    // A copy has the same hit points and rules, no subscribers and no owner.
    Health(const Health& other);

    // After each accepted hit, with the new hit-point fraction; with 0 for a hit the defence
    // blocked. Emptied at death.
    engine::Event<float> OnDamage;

    // Sets the owner, the record and the death handler, and fills the hit points to conf.hp.
    void Init(Unit& agent, const ConfHealth& conf, DeathCallback deathCallback);
    // True when the hit was taken; see the damage rules above.
    bool ApplyDamage(const DamageInfo& info);
    // Ends the unit whatever blocks are set; raises no OnDamage. Does nothing to a unit that is
    // already dead or was never initialised, so a death is handled once.
    void Kill();

    void SetBlockDefaultDamage(bool block) { _blockDefaultDamage = block; }
    void SetBlockAllDamage(bool block) { _blockAllDamage = block; }
    void EnableInvulnerability() { _blockAllDamage = true; }
    void DisableInvulnerability() { _blockAllDamage = false; }

    bool blockDefaultDamage() const { return _blockDefaultDamage; }
    bool blockAllDamage() const { return _blockAllDamage; }
    bool isInitialised() const { return _isInitialised; }
    bool isAlive() const { return _hpAmount > 0.0f; }
    float amount() const { return _hpAmount; }
    float maxHP() const { return _maxHpAmount; }
    float percent() const { return _maxHpAmount > 0.0f ? _hpAmount / _maxHpAmount : 0.0f; }
    float regeneration() const { return _conf.regeneration; }
    const ConfHealth& conf() const { return _conf; }

    // Regeneration, every frame while alive.
    void Update() override;

private:
    void Die();

    bool _blockDefaultDamage = false; // the defence state is on
    bool _blockAllDamage = false;     // the fever shield is on
    ConfHealth _conf;
    DeathCallback _death;
    float _maxHpAmount = DEFAULT_MAX_HP;
    float _hpAmount = 0.0f; // always within [0, _maxHpAmount]
    bool _isInitialised = false;
    engine::Ref<Unit> _agent;
};

} // namespace game
