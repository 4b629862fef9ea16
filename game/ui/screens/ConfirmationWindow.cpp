#include "game/ui/screens/ConfirmationWindow.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/LocalizedText.h"
#include "game/ui/screens/ButtonBinding.h"

namespace game {

namespace {

// A text set by code stops following its term, or a language change would put the term back.
void SetText(engine::Text* text, const std::string& value) {
    if (!text) {
        return;
    }
    if (engine::LocalizedText* localized = text->GetComponent<engine::LocalizedText>()) {
        localized->SetEnabled(false);
    }
    text->SetText(value);
}

} // namespace

void ConfirmationWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("closeButton", _closeButton);
    r.Field("confirmButton", _confirmButton);
    r.Field("messageText", _messageText);
    r.Field("confirmText", _confirmText);
}

void ConfirmationWindow::OnInit() {
    BindClick(_closeButton.get(), this, &ConfirmationWindow::OnCloseClicked);
}

void ConfirmationWindow::OnDestroy() {
    UnbindClick(_closeButton.get(), this, &ConfirmationWindow::OnCloseClicked);
    if (engine::Button* confirm = _confirmButton.get()) {
        confirm->onClick.Clear();
    }
}

void ConfirmationWindow::OnShowWith(std::function<void()> onConfirm) {
    engine::Button* confirm = _confirmButton.get();
    if (!confirm) {
        return;
    }
    confirm->onClick.Clear();
    // The window is held by Ref: the action may close it, or the scene with it.
    confirm->onClick.Add(this, [self = engine::Ref<ConfirmationWindow>(this), onConfirm] {
        if (onConfirm) {
            onConfirm();
        }
        if (self) {
            self->Hide();
        }
    });
}

void ConfirmationWindow::OnHided() {
    if (engine::Button* confirm = _confirmButton.get()) {
        confirm->onClick.Clear();
    }
}

void ConfirmationWindow::ChangeMessage(const std::string& text) {
    SetText(_messageText.get(), text);
}

void ConfirmationWindow::ChangeConfirmText(const std::string& text) {
    SetText(_confirmText.get(), text);
}

} // namespace game
