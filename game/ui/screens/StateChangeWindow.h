#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "game/catalogue/StateType.h"
#include "game/ui/screens/ControlWindow.h"
#include "game/ui/screens/StackedWindow.h"

#include <optional>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class StateButton;

// The buttons scheme: one button per behaviour the level allows, in the level's order. A press
// (pointer down) gives a short "pop" of vibration, when the player has vibration on, and
// reports the button's behaviour; the active behaviour's button is marked whenever the agent's
// behaviour changes. No button is marked until the agent's first change.
//
// An empty entry of the list (no state asset of that kind) shows an unavailable button that
// reports nothing, so the row keeps the level's order and a press never sends a missing state.
class StateChangeWindow : public StackedWindow<ControlWindow> {
public:
    StateChangeWindow() = default;
    StateChangeWindow(const StateChangeWindow& other);

    engine::Event<const std::shared_ptr<State>&>& OnButtonClick() override {
        return _onButtonClick;
    }

    // One button per entry under the container, each with its state's icon.
    void SetIconsForStates(const StateList& states);
    // Destroys every button.
    void ClearContainer();
    // Marks the button of the agent's current behaviour (by kind) and unmarks the rest.
    void UpdateView();
    // Chooses the behaviour of button `index` as its press does (tests; the bot presses the
    // button on the screen); an index past the row or an unavailable button does nothing.
    void Press(int index);

    // What a player sees of a button: the button and the kind of behaviour it stands for (none
    // for an unavailable one), in the row's order.
    struct ButtonInfo {
        StateButton* button = nullptr;
        std::optional<StateType> kind;
    };
    std::vector<ButtonInfo> buttons() const;
    StateButton* currentActiveButton() const { return _currentActiveButton.get(); }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnShowWith(StateList states, Unit* agent) override;
    void OnHided() override;
    void OnAgentChangedState() override { UpdateView(); }

private:
    struct Entry {
        engine::Ref<StateButton> button;
        std::shared_ptr<State> state; // null for an unavailable button
    };

    void OnStateButtonClick(StateButton& button);

    engine::AssetRef<engine::Template> _stateButton; // the button's template
    engine::ObjectRef<engine::Transform> _container; // the grid the buttons are laid out in
    engine::Event<const std::shared_ptr<State>&> _onButtonClick;
    std::vector<Entry> _buttons; // in the row's order
    engine::Ref<StateButton> _currentActiveButton;
};

} // namespace game
