#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/finish/Finish.h"
#include "game/finish/IAimWindow.h"
#include "game/finish/WindowRef.h"
#include "game/units/TargetRef.h"

#include <vector>

namespace game {

class BaseProjectile;

// The single finish: one touch of the aim window decides the finale. The more central the
// arrow, the more of the enemies behind the line (the children of the targets' parent, each
// brought down to one hit point when the level starts, so that any hit fells it) the agent
// shoots in a volley, a shot every VOLLEY_INTERVAL, taken alternately from the two ends of the
// row (FinishTargetPicks). The camera follows the last shot, and the finish ends when it hits
// or its lifetime is over. No touch within CLOSE_TIME, or one at the very end of the swing, ends
// the finish with no shot.
class FinishSingleShooting : public Finish {
public:
    static constexpr float CLOSE_TIME = 4.0f;       // seconds the aim window waits for a touch
    static constexpr float VOLLEY_INTERVAL = 0.25f; // seconds before each shot of the volley
    static constexpr float SHOT_LIFETIME = 3.0f;    // seconds a shot of the volley flies at most

    FinishSingleShooting() = default;
    // A copy has the designer settings only.
    FinishSingleShooting(const FinishSingleShooting& other) : Finish(other) {}

    // The base's; a frame later, when the targets have set up their hit points, each is brought
    // down to one (whole-number hit points end at 1).
    void Init() override;
    void StartAction(Unit& player) override;
    void EndAction() override;

    // The last shot of the volley while it flies; null before and once it is gone.
    BaseProjectile* lastProjectile() const { return _lastProjectile.get(); }
    bool volleyRunning() const { return _volleyRunning; }

    void OnDestroy() override;

protected:
    void OnLanded() override { HoldPlayer(); }

private:
    engine::Routine WeakenTargetsNextFrame();
    engine::Routine CloseAfter(float seconds);
    engine::Routine Volley(std::vector<TargetRef> targets);
    void OnAimClick(float value);
    void OnLastShotEnded();
    void LeaveAimWindow();
    void LeaveLastProjectile();

    engine::RoutineHandle _closeDelay;
    WindowRef<IAimWindow> _aimWindow;
    engine::Ref<BaseProjectile> _lastProjectile;
    bool _volleyRunning = false;
};

} // namespace game
