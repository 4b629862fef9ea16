#pragma once

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"

#include <functional>

namespace game {

// Hands the moments marked in a figure's clips to whoever waits for them: the melee hit and the
// ends of a weapon switch. Each stored callback runs once, at its event, and is then forgotten;
// an event with no callback waiting does nothing. Sits beside the figure's Animator.
class AnimatorEvents : public engine::Component, public engine::AnimationEventReceiver {
public:
    using Action = std::function<void()>;

    AnimatorEvents() = default;
    AnimatorEvents(const AnimatorEvents& other); // a copy waits for nothing

    void SetStartHitAction(Action action) { _startHitAction = std::move(action); }
    void SetHitAction(Action action) { _hitAction = std::move(action); }
    void SetSwitchAction(Action action) { _switchAction = std::move(action); }
    void SetSwitchEndAction(Action action) { _switchEndAction = std::move(action); }

    // The clip events, by the names the clips use.
    void StartHit() { RunOnce(_startHitAction); }
    void Hit() { RunOnce(_hitAction); }
    void WeaponSwitch() { RunOnce(_switchAction); }
    void WeaponSwitchEnd() { RunOnce(_switchEndAction); }

    // StartHit, Hit, WeaponSwitch and WeaponSwitchEnd, and the footsteps and landing, which
    // nothing waits for.
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    static void RunOnce(Action& action);

    Action _startHitAction;
    Action _hitAction;
    Action _switchAction;
    Action _switchEndAction;
};

} // namespace game
