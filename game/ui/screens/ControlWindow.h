#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/windows/Window.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class State;
class Unit;

// The behaviours the level allows the agent, in the level's order (Unit::states()); an entry is
// empty when no state asset of its kind was found.
using StateList = std::vector<std::shared_ptr<State>>;

// What every control scheme is: a window shown with the agent's behaviours and the agent whose
// behaviour it follows, reporting the player's choice through one event. The session wires that
// event straight to the agent's Unit::ChangeState after showing the window, since showing drops
// every listener attached before.
//
// The agent comes with the states because nothing below the game's flow may reach the running
// level: the window follows the agent's OnChangeState to show which behaviour is active.
class ControlWindow : public ParameterWindow<StateList, Unit*> {
public:
    ControlWindow() = default;
    // A copy follows nobody until it is shown.
    ControlWindow(const ControlWindow& other) : ParameterWindow<StateList, Unit*>(other) {}

    // Raised with the chosen behaviour; never with an empty entry.
    virtual engine::Event<const std::shared_ptr<State>&>& OnButtonClick() = 0;

    Unit* agent() const { return _agent.get(); }

    // Stops following the agent.
    void OnDestroy() override;

protected:
    // Remembers the agent; subclasses call it first from their OnShowWith.
    void SetAgent(Unit* agent);
    // Starts (or stops) hearing the agent's every change of behaviour: OnAgentChangedState
    // runs after each while following.
    void FollowAgent(bool follow);
    virtual void OnAgentChangedState() {}

private:
    void AgentChanged() { OnAgentChangedState(); }

    engine::Ref<Unit> _agent;
    engine::Ref<Unit> _followed; // whose OnChangeState is heard
};

} // namespace game
