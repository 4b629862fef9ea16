#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "game/units/State.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

namespace game {

// An enemy that blows itself up: it puts its weapons away and blinks red for `timeForExplosion`
// seconds, then every live unit of either side within `explosionRadius` (in the x-z plane, itself
// included) takes its own maximum hit points in whole numbers as a breaking hit, so a defending
// unit keeps half and one under the fever shield keeps everything; the blast effect plays, and
// the enemy dies and is switched off.
//
// The blink shows red while round(t / period) is odd, t being the time in the state. The period
// runs from `minTimeForTick` toward `maxTimeForTick` by the fraction timeForExplosion / t,
// clamped to 1: before the end t is below timeForExplosion, so the period is `maxTimeForTick`
// from the start, and only the last tick (t at or past the end) gets a period in between. A
// period of 0 (or less) would make the count infinite; it is kept at MIN_TICK.
class ExplosionState : public State {
public:
    static constexpr float MIN_TICK = 0.001f; // seconds; the shortest blink period
    // How long the blast's effect stays when its template has no particle system to time it.
    static constexpr float EFFECT_FALLBACK_LIFETIME = 2.0f;

    void EnterState(Unit& owner) override;
    void ExitState(Unit& owner) override;
    void UpdateState(Unit& owner) override;
    void Reflect(engine::Reflector& r) override;

    // The blink's period at `time` seconds in the state.
    float BlinkPeriod(float time) const;
    // Whether the alarm colour shows at `time` seconds in the state.
    bool AlarmShown(float time) const;
    bool isExploded() const { return _isExploded; }
    float currentTimeInState() const { return _currentTimeInState; }
    float timeForExplosion() const { return _timeForExplosion; }
    float explosionRadius() const { return _explosionRadius; }

private:
    void ShowAlarm(bool alarm);
    void Explode(Unit& owner);

    float _timeForExplosion = 1.0f; // seconds from entry to the blast
    float _explosionRadius = 2.0f;  // metres in the x-z plane
    float _minTimeForTick = 0.5f;   // the blink's period at the start of the interpolation
    float _maxTimeForTick = 0.05f;  // and at its end
    engine::AssetRef<engine::Template> _explosionFx;

    float _currentTimeInState = 0.0f;
    bool _isExploded = false;
    engine::Ref<engine::Renderer> _renderer; // the figure's skinned renderer
    std::vector<std::shared_ptr<engine::Material>> _defaultMaterials; // one per slot
    std::vector<std::shared_ptr<engine::Material>> _alarmMaterials;   // the same in red
    bool _alarmShown = false;
};

} // namespace game
