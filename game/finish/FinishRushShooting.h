#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/finish/Finish.h"
#include "game/finish/IAimWindow.h"
#include "game/finish/IBulletsWindow.h"
#include "game/finish/WindowRef.h"

#include <vector>

namespace game {

class Dummy;

// The rush finish: for `jumpTime` seconds the player holds the screen and the agent fires at
// the finish dummies behind the line, one shot every `shootDelay` at most and `bullets` in all,
// each at the first dummy still standing. A shot's damage is 1 - |accuracy| of the aim window's
// arrow at that moment and lands as the shot leaves (the bullet itself is only seen), so with
// one hit point a dead-centre shot fells a dummy and one at the end of the swing does nothing.
// The bullets window counts the shots down; both windows close when the time is up, and the
// finish ends whether or not bullets remain.
class FinishRushShooting : public Finish {
public:
    static constexpr float SHOT_LIFETIME = 3.0f; // seconds a seen shot flies at most

    FinishRushShooting() = default;
    // A copy has the designer settings only.
    FinishRushShooting(const FinishRushShooting& other);

    // The base's, then every finish dummy under the targets' parent, in hierarchy order.
    void Init() override;
    void StartAction(Unit& player) override;
    void EndAction() override;

    const std::vector<engine::Ref<Dummy>>& dummies() const { return _dummies; }
    int currentBullets() const { return _currentBullets; }
    int bullets() const { return _bullets; }
    float shootDelay() const { return _shootDelay; }
    float jumpTime() const { return _jumpTime; }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void OnLanded() override { HoldPlayer(); }

private:
    engine::Routine CloseAfter(float seconds);
    // Every frame the screen is held: a shot at the first dummy standing, when one may leave.
    void OnAimHold(float value);
    void Shoot(Dummy& dummy, float damage);
    void LeaveAimWindow();

    // Designer settings.
    float _shootDelay = 0.15f;  // seconds between shots at least
    float _bulletSpeed = 60.0f; // metres a second of the seen shots
    float _jumpTime = 3.0f;     // seconds of scaled time the shooting lasts
    int _bullets = 10;          // shots available

    engine::RoutineHandle _closeDelay;
    int _currentBullets = 0;
    WindowRef<IAimWindow> _aimWindow;
    WindowRef<IBulletsWindow> _bulletsWindow;
    double _lastShootTime = 0.0; // scaled game time of the last shot (or of the start)
    std::vector<engine::Ref<Dummy>> _dummies;
};

} // namespace game
