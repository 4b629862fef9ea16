#pragma once

#include "engine/core/Event.h"
#include "game/ui/windows/Window.h"

#include <memory>
#include <vector>

namespace game {

class State;

// The behaviours a level allows the agent, in the order the controls show them.
using StateList = std::vector<std::shared_ptr<State>>;

// The window of a control scheme: it offers the behaviours of its list and reports the chosen
// one through OnButtonClick, which the session wires to the agent's ChangeState. Showing it
// drops every listener first, so listeners subscribe after the show.
class ControlWindow : public ParameterWindow<StateList> {
public:
    ControlWindow() = default;
    ControlWindow(const ControlWindow& other) : ParameterWindow<StateList>(other) {} // no listeners

    engine::Event<std::shared_ptr<State>> OnButtonClick;

    bool NeedShowBackground() const override { return false; }
    int ZOrder() const override { return 4; }
};

} // namespace game
