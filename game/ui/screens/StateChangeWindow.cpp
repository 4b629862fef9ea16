#include "game/ui/screens/StateChangeWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/units/State.h"
#include "game/util/Log.h"

#include <string>

namespace game {

StateChangeWindow::StateChangeWindow(const StateChangeWindow& other)
    : ControlWindow(other), _buttonTemplate(other._buttonTemplate), _container(other._container) {}

void StateChangeWindow::Reflect(engine::Reflector& r) {
    r.Field("buttonTemplate", _buttonTemplate);
    r.Field("container", _container);
}

void StateChangeWindow::OnShowWith(StateList states) {
    OnButtonClick.Clear();
    ClearContainer();
    _states = std::move(states);
    engine::GameObject* container = _container.get();
    if (!container || !_buttonTemplate) {
        Log::Error("StateChangeWindow: no button template or container");
        return;
    }
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (!_states[i]) {
            continue; // a behaviour the level names but the game has no state for
        }
        engine::GameObject* button = engine::Assets::Instantiate(*_buttonTemplate, container);
        button->SetName("Button" + std::string(engine::EnumName(_states[i]->type)));
        if (engine::GameObject* label = button->Find("Label")) {
            if (auto* text = label->GetComponent<engine::LocalizedText>()) {
                text->SetTerm(std::string(engine::EnumName(_states[i]->type)));
            }
        }
        if (auto* control = button->GetComponent<engine::Button>()) {
            const int index = int(i);
            control->onPointerDown.Add(this, [this, index] { Press(index); });
        }
        _buttons.emplace_back(button);
    }
}

void StateChangeWindow::Press(int index) {
    if (index < 0 || index >= int(_states.size()) || !_states[std::size_t(index)]) {
        return;
    }
    OnButtonClick.Invoke(_states[std::size_t(index)]);
}

void StateChangeWindow::OnHided() {
    ClearContainer();
}

void StateChangeWindow::ClearContainer() {
    for (const engine::Ref<engine::GameObject>& button : _buttons) {
        if (button) {
            engine::DestroyImmediate(button.get());
        }
    }
    _buttons.clear();
}

} // namespace game
