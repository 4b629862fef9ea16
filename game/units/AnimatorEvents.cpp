#include "game/units/AnimatorEvents.h"

#include <string_view>

namespace game {

AnimatorEvents::AnimatorEvents(const AnimatorEvents& other)
    : engine::Component(other), engine::AnimationEventReceiver(other) {}

// The callback is taken out before it runs, so that it may store the next one.
void AnimatorEvents::RunOnce(Action& action) {
    Action run = std::move(action);
    action = nullptr;
    if (run) {
        run();
    }
}

bool AnimatorEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    const std::string_view name = event.function;
    if (name == "StartHit") {
        StartHit();
    } else if (name == "Hit") {
        Hit();
    } else if (name == "WeaponSwitch") {
        WeaponSwitch();
    } else if (name == "WeaponSwitchEnd") {
        WeaponSwitchEnd();
    } else if (name != "Land" && name != "FootR" && name != "FootL") {
        return false;
    }
    return true;
}

} // namespace game
