/*
 * Keeps an on/off state and makes the pictures and the button agree with it. Taps come through
 * Click, which flips the state and raises OnChangeState; the setters change the same fields
 * silently, so an owner can load a stored value without hearing its own change back. Both ways end
 * in Refresh, the one place where the fields are turned into what is on screen.
 */
#include "game/ui/screens/CheckBox.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
// The numbers must stay equal to those of the CheckboxState enumerators.
constexpr engine::EnumEntry STATE_NAMES[] = {{"Active", 0}, {"Inactive", 1}};
} // namespace

std::span<const engine::EnumEntry> EnumNames(CheckboxState) {
    return STATE_NAMES;
}

CheckBox::CheckBox(const CheckBox& other)
    : Component(), _button(other._button), _activeImage(other._activeImage),
      _inactiveImage(other._inactiveImage), _stateIcon(other._stateIcon),
      _activeIcon(other._activeIcon), _inactiveIcon(other._inactiveIcon),
      _interactable(other._interactable), _state(other._state) {}

void CheckBox::Reflect(engine::Reflector& r) {
    r.Field("button", _button);
    r.Field("activeImage", _activeImage);
    r.Field("inactiveImage", _inactiveImage);
    r.Field("stateIcon", _stateIcon);
    r.Field("activeIcon", _activeIcon);
    r.Field("inactiveIcon", _inactiveIcon);
    r.Field("interactable", _interactable);
    r.Field("state", _state);
}

void CheckBox::Awake() {
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &CheckBox::Click);
        button->onClick.Add(this, &CheckBox::Click);
    }
    // Brings the pictures into line with the state the fields hold before the first tap.
    Refresh();
}

void CheckBox::OnDestroy() {
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &CheckBox::Click);
    }
}

void CheckBox::Click() {
    // Checked here as well as on the button, because Click is public and can be called without it.
    if (!_interactable) {
        return;
    }
    _state = _state == CheckboxState::Active ? CheckboxState::Inactive : CheckboxState::Active;
    Refresh();
    // Raised last, so listeners find the new state stored and already shown.
    OnChangeState.Invoke(_state);
}

void CheckBox::SetState(CheckboxState state) {
    _state = state;
    Refresh();
}

void CheckBox::SetInterractible(bool interactable) {
    _interactable = interactable;
    Refresh();
}

void CheckBox::Refresh() {
    const bool active = _state == CheckboxState::Active;
    // This is null when the picture for the current state is not set, and the button then gets no
    // target graphic.
    engine::Image* shown = active ? _activeImage.get() : _inactiveImage.get();
    if (engine::Image* on = _activeImage.get()) {
        on->gameObject().SetActive(active);
    }
    if (engine::Image* off = _inactiveImage.get()) {
        off->gameObject().SetActive(!active);
    }
    if (engine::Button* button = _button.get()) {
        button->SetInteractable(_interactable);
        button->SetTargetGraphic(shown);
    }
    if (engine::Image* icon = _stateIcon.get()) {
        const std::string& sprite = active ? _activeIcon : _inactiveIcon;
        // With no sprite named for this state, the icon keeps the picture it had.
        if (!sprite.empty()) {
            icon->SetSprite(sprite);
        }
    }
}

} // namespace game
