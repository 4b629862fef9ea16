/*
 * Switches a chest between its closed and open looks. Each of the two methods sets the flag,
 * picture, prize label and effect together, so IsOpen agrees with the last look applied; neither
 * checks the previous look, and the caller must ask IsOpen before opening.
 */
#include "game/ui/screens/ChestView.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace game {

void ChestView::Reflect(engine::Reflector& r) {
    r.Field("icon", _icon);
    r.Field("openVFX", _openVFX);
    r.Field("message", _message);
    r.Field("button", _button);
    r.Field("closedIcon", _closedIcon);
    r.Field("openedIcon", _openedIcon);
}

void ChestView::SetCloseView() {
    _isOpen = false;
    if (engine::Image* icon = _icon.get()) {
        icon->SetSprite(_closedIcon);
    }
    if (engine::Text* message = _message.get()) {
        // The text's parent is switched, not the text, so whatever else the label holds disappears
        // with it.
        if (engine::Transform* label = message->transform().parent()) {
            label->gameObject().SetActive(false);
        }
    }
    if (engine::GameObject* effect = _openVFX.get()) {
        effect->SetActive(false);
    }
}

void ChestView::SetOpenView(const std::string& text) {
    _isOpen = true;
    if (engine::Image* icon = _icon.get()) {
        icon->SetSprite(_openedIcon);
    }
    if (engine::Text* message = _message.get()) {
        // The text is written before the label is shown, so a prize from an earlier opening does
        // not appear.
        message->SetText(text);
        if (engine::Transform* label = message->transform().parent()) {
            label->gameObject().SetActive(true);
        }
    }
    if (engine::GameObject* effect = _openVFX.get()) {
        effect->SetActive(false); // on again: its animation starts over
        effect->SetActive(true);
    }
}

} // namespace game
