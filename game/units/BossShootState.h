#pragma once

#include "game/units/State.h"

namespace game {

// The flying boss: it keeps ahead of the nearest enemy of its own (FLY_DISTANCE ahead, FLY_HEIGHT
// over the road) and fires in volleys: for `timeToFire` seconds it shoots as often as its weapon
// allows, then it reloads for `timeToReload` seconds, and again. Without a target it hangs where
// it is. Its weapon is never switched.
class BossShootState : public State {
public:
    static constexpr float FLY_DISTANCE = 30.0f; // metres ahead of the target
    static constexpr float FLY_HEIGHT = 8.0f;    // metres over the road
    // Physics steps added up in floats fall a hair short of the time they should fill; a
    // remainder this small counts as over, as the weapon's pause does.
    static constexpr float TOLERANCE = 1e-5f;

    void EnterState(Unit& owner) override;
    void UpdateState(Unit& owner) override;
    void Reflect(engine::Reflector& r) override;

    float reloadTimer() const { return _reloadTimer; }
    float fireTimer() const { return _fireTimer; }

private:
    float _timeToReload = 2.0f; // seconds of pause after a volley
    float _timeToFire = 3.0f;   // seconds a volley lasts
    float _reloadTimer = 0.0f;
    float _fireTimer = 0.0f;
};

} // namespace game
