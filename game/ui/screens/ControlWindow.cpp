/*
 * Subscribes the window to at most one unit's behaviour changes at a time.
 */
#include "game/ui/screens/ControlWindow.h"

#include "game/units/Unit.h"

namespace game {

// Any subscription stays on the earlier unit until FollowAgent runs.
void ControlWindow::SetAgent(Unit* agent) {
    _agent = agent;
}

void ControlWindow::FollowAgent(bool follow) {
    // Unhooks _followed rather than agent(), which SetAgent may have replaced since; repeated
    // calls never subscribe twice.
    if (Unit* followed = _followed.get()) {
        followed->OnChangeState.Remove(this, &ControlWindow::AgentChanged);
    }
    _followed.reset();
    Unit* unit = agent();
    if (follow && unit) {
        unit->OnChangeState.Add(this, &ControlWindow::AgentChanged);
        _followed = unit;
    }
}

void ControlWindow::OnDestroy() {
    FollowAgent(false);
}

} // namespace game
