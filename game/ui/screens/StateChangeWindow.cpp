/*
 * Builds a row of buttons from the level's behaviours and passes presses on as states. Showing the
 * window clears old listeners, sets the agent, fills the container and then follows the agent;
 * hiding it undoes the last two. Each entry of _buttons ties a button to its state, and both
 * directions go through that list: a press looks up the state by button, and a change of the
 * agent's behaviour looks up the button by state.
 */
#include "game/ui/screens/StateChangeWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "game/services/VibrationHelper.h"
#include "game/ui/screens/StateButton.h"
#include "game/units/State.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

// Only the template and the container are copied; the listeners, the row and the marked button
// belong to one window and start empty.
StateChangeWindow::StateChangeWindow(const StateChangeWindow& other)
    : StackedWindow<ControlWindow>(other), _stateButton(other._stateButton),
      _container(other._container) {}

// Listeners of an earlier show are dropped: the session subscribes the agent after showing.
void StateChangeWindow::OnShowWith(StateList states, Unit* agent) {
    _onButtonClick.Clear();
    SetAgent(agent);
    // The row is filled before the agent is followed, so a reported change finds its buttons to
    // mark.
    SetIconsForStates(states);
    FollowAgent(true);
}

void StateChangeWindow::OnHided() {
    FollowAgent(false);
    ClearContainer();
}

void StateChangeWindow::SetIconsForStates(const StateList& states) {
    ClearContainer();
    engine::Transform* container = _container.get();
    if (!_stateButton || !container) {
        Log::Error("StateChangeWindow on \"" + name() + "\": no button template or container");
        return;
    }
    for (const std::shared_ptr<State>& state : states) {
        engine::GameObject* made = nullptr;
        try {
            made = engine::Assets::Instantiate(*_stateButton, &container->gameObject());
        } catch (const std::exception& e) {
            Log::Error(std::string("StateChangeWindow: ") + e.what());
            // An entry whose button cannot be made is left out and the rest close up, so the index
            // taken by Press counts the buttons made, not the entries of the list.
            continue;
        }
        StateButton* button = made->GetComponent<StateButton>();
        if (!button) {
            Log::Error("StateChangeWindow: the button template has no StateButton");
            engine::DestroyImmediate(made);
            continue;
        }
        // Init comes before SetUnavailable, which takes away the press listener that Init adds.
        button->Init();
        if (state) {
            button->SetIcon(state->icon);
            button->OnClick.Add(this, &StateChangeWindow::OnStateButtonClick);
        } else {
            button->SetUnavailable();
        }
        // Unavailable buttons are listed too, with a null state, so they keep their place in the
        // row.
        _buttons.push_back({engine::Ref<StateButton>(button), state});
    }
}

// The buttons go out of the layout and out of sight at once and are freed at the end of the
// frame: a press handler may be running on one of them.
void StateChangeWindow::ClearContainer() {
    for (Entry& entry : _buttons) {
        if (StateButton* button = entry.button.get()) {
            button->OnClick.Remove(this, &StateChangeWindow::OnStateButtonClick);
        }
    }
    _buttons.clear();
    _currentActiveButton.reset();
    engine::Transform* container = _container.get();
    if (!container) {
        return;
    }
    // Goes through all the container's children, not just the listed buttons, so anything else
    // placed in the container is removed as well.
    for (std::size_t i = container->childCount(); i-- > 0;) {
        engine::GameObject& child = container->GetChild(i)->gameObject();
        // A child removed earlier in the same frame may still be here, waiting to be freed.
        if (child.isMarkedForDestroy()) {
            continue;
        }
        child.SetActive(false);
        engine::Destroy(child);
    }
}

void StateChangeWindow::OnStateButtonClick(StateButton& button) {
    for (const Entry& entry : _buttons) {
        // An entry without a state is passed over, so Press on an unavailable button has no effect
        // either.
        if (entry.button.get() == &button && entry.state) {
            VibrationHelper::VibratePop();
            _onButtonClick.Invoke(entry.state);
            return;
        }
    }
}

void StateChangeWindow::Press(int index) {
    if (index >= 0 && std::size_t(index) < _buttons.size()) {
        if (StateButton* button = _buttons[std::size_t(index)].button.get()) {
            OnStateButtonClick(*button);
        }
    }
}

// The agent runs its own copy of the chosen state, so its state is matched by kind.
void StateChangeWindow::UpdateView() {
    Unit* unit = agent();
    _currentActiveButton.reset();
    if (unit) {
        const State& current = unit->currentState();
        for (const Entry& entry : _buttons) {
            // The first match wins: if the list holds the same kind twice, only the earlier button
            // is marked.
            if (entry.state && entry.button && engine::SameType(*entry.state, current)) {
                _currentActiveButton = entry.button;
                break;
            }
        }
    }
    for (const Entry& entry : _buttons) {
        if (StateButton* button = entry.button.get()) {
            // SetState ignores a repeated state, so going from the first button to the third
            // animates just those two. Without an agent or a match, every button is unmarked.
            button->SetState(entry.button == _currentActiveButton);
        }
    }
}

std::vector<StateChangeWindow::ButtonInfo> StateChangeWindow::buttons() const {
    std::vector<ButtonInfo> shown;
    for (const Entry& entry : _buttons) {
        if (StateButton* button = entry.button.get()) {
            ButtonInfo info{button, std::nullopt};
            if (entry.state) {
                info.kind = entry.state->type;
            }
            shown.push_back(info);
        }
    }
    return shown;
}

void StateChangeWindow::OnDestroy() {
    ControlWindow::OnDestroy();
    for (Entry& entry : _buttons) {
        if (StateButton* button = entry.button.get()) {
            button->OnClick.Remove(this, &StateChangeWindow::OnStateButtonClick);
        }
    }
}

void StateChangeWindow::Reflect(engine::Reflector& r) {
    ControlWindow::Reflect(r);
    r.Field("stateButton", _stateButton);
    r.Field("container", _container);
}

} // namespace game
