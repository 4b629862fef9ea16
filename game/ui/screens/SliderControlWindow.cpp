/*
 * Connects a SliderControl to the agent it commands. Each show rebuilds the control's items before
 * listening to its choices and following the agent, and hiding undoes both links. Choices travel
 * from the control to the window's OnSelectedState, while SyncControlView carries the agent's
 * current state back to the control.
 */
#include "game/ui/screens/SliderControlWindow.h"

#include "engine/core/GameObject.h"
#include "game/ui/screens/SliderControl.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

namespace game {

void SliderControlWindow::OnInit() {
    engine::GameObject* found = gameObject().Find(CONTROL_PATH);
    _control = found ? found->GetComponent<SliderControl>() : nullptr;
    if (!_control) {
        Log::Error("SliderControlWindow \"" + name() + "\": no SliderControl at \"" + CONTROL_PATH +
                   "\"");
    }
}

// Listeners of an earlier show are dropped: the session subscribes the agent after showing.
void SliderControlWindow::OnShowWith(StateList states, Unit* agent) {
    _onButtonClick.Clear();
    // The agent is set before FollowAgent, which takes no agent of its own.
    SetAgent(agent);
    if (SliderControl* control = _control.get()) {
        control->SetControlStates(states);
    }
    ListenToControl(true);
    FollowAgent(true);
}

// The items stay until the next show rebuilds them.
void SliderControlWindow::OnHided() {
    ListenToControl(false);
    FollowAgent(false);
}

void SliderControlWindow::ListenToControl(bool listen) {
    if (SliderControl* control = _control.get()) {
        // Removing first keeps a single subscription when the window is shown twice without being
        // hidden.
        control->OnSelectedState.Remove(this, &SliderControlWindow::OnSelectedState);
        if (listen) {
            control->OnSelectedState.Add(this, &SliderControlWindow::OnSelectedState);
        }
    }
}

void SliderControlWindow::SyncControlView() {
    Unit* unit = agent();
    SliderControl* control = _control.get();
    // Without an agent or a control the view stays as it is.
    if (unit && control) {
        control->SetActiveItemForState(unit->currentState());
    }
}

void SliderControlWindow::OnDestroy() {
    // Also covers a window destroyed while still shown, when OnHided has not run.
    ListenToControl(false);
    ControlWindow::OnDestroy();
}

} // namespace game
