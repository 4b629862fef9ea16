/*
 * Pauses the game around a yes-or-no question. OnClick sets the time scale to 0, opens the
 * confirmation window and subscribes to its OnHide, and that event sets the scale back to 1. The
 * repeat itself runs from the callback handed to the confirmation window, so resuming time does
 * not depend on the answer.
 */
#include "game/ui/screens/RepeatButtonWindow.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "game/ui/screens/ButtonBinding.h"
#include "game/ui/screens/ConfirmationWindow.h"
#include "game/ui/screens/IGameCycle.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"

#include <functional>

namespace game {

void RepeatButtonWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("button", _button);
}

void RepeatButtonWindow::OnInit() {
    BindClick(_button.get(), this, &RepeatButtonWindow::OnClick);
}

// The confirmation window can outlive this one, so its OnHide must not keep a handler pointing
// here.
void RepeatButtonWindow::OnDestroy() {
    UnbindClick(_button.get(), this, &RepeatButtonWindow::OnClick);
    if (ConfirmationWindow* confirmation = _confirmation.get()) {
        confirmation->OnHide.Remove(this, &RepeatButtonWindow::OnConfirmationHidden);
    }
}

void RepeatButtonWindow::OnClick() {
    auto* windows = GetComponentInParent<WindowsController>(true);
    if (!windows) {
        Log::Error("RepeatButtonWindow: no window manager to ask in");
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    ConfirmationWindow* confirmation =
        windows->ShowWindow<ConfirmationWindow>(std::function<void()>([] {
            // The cycle is looked up when the callback runs, not when the button is tapped, so no
            // pointer to it is held while the question is open.
            if (IGameCycle* cycle = IGameCycle::Current()) {
                cycle->RepeatLevel();
            }
        }));
    if (!confirmation) {
        engine::Time::SetTimeScale(1.0f); // nothing to answer: the game must not stay stopped
        return;
    }
    confirmation->ChangeMessage(engine::Localization::Translate("RepeatMessage"));
    confirmation->ChangeConfirmText(engine::Localization::Translate("RepeatConfirm"));
    // ShowWindow may hand back the same window on a later tap; removing first keeps the handler
    // subscribed once.
    confirmation->OnHide.Remove(this, &RepeatButtonWindow::OnConfirmationHidden);
    confirmation->OnHide.Add(this, &RepeatButtonWindow::OnConfirmationHidden);
    _confirmation = engine::Ref<ConfirmationWindow>(confirmation);
}

void RepeatButtonWindow::OnConfirmationHidden(Window& /*window*/) {
    engine::Time::SetTimeScale(1.0f);
}

} // namespace game
