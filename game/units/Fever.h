#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/units/FillBar.h"

namespace game {

class ITarget;
class Unit;

// The agent's reward meter. Kills of enemies, broken walls (half a kill) and hits blocked by the
// defence fill it; any hit that gets through empties it. Full, it makes the agent invulnerable
// for as long as it takes to drain, shown by a shield effect that blinks faster toward the end.
// Scoring is off while it works.
class Fever : public engine::Component {
public:
    static constexpr float BLOCKED_HIT_SCORE = 0.5f;

    Fever() = default;
    // A copy has the designer settings only: an empty meter, no owner, no subscriptions.
    Fever(const Fever& other);

    // Called by the unit before its first frame: listens to the owner's hits and to the
    // registry's removals, and starts the meter empty.
    void Init(Unit& owner);
    // Shows or hides the shield effect's object.
    void SetShieldEffectState(bool on);

    bool isWorking() const { return _isWorking; }
    float value() const { return _bar.value(); }
    float maxValue() const { return _bar.maxValue(); }
    float progress() const {
        return _bar.maxValue() > 0.0f ? _bar.value() / _bar.maxValue() : 0.0f;
    }
    float scoreForKill() const { return _scoreForKill; }
    Unit* owner() const { return _owner.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnAppliedDamage(float fraction); // a hit that got through empties the meter
    void OnBlockedDamage(float fraction); // a blocked (or killing) hit adds a little
    void OnTargetRemoved(ITarget& target);
    void Add(float score);
    // During the closing stretch the effect is shown on even steps and hidden on odd ones.
    void Blink();

    // Designer settings.
    float _maxValue = 10.0f;                // size of the meter
    float _scoreForKill = 2.0f;             // an enemy unit's kill; a wall scores half
    float _fallScale = 2.0f;                // points drained a second while it works
    float _remainingWorkTimeForTick = 2.0f; // seconds before the end when the blinking starts
    int _tickCount = 4;                     // blinks in that stretch
    engine::ObjectRef<engine::ParticleSystem> _shieldEfffect;

    bool _isWorking = false;
    bool _initialised = false;
    engine::Ref<Unit> _owner;
    FillBar _bar;
};

} // namespace game
