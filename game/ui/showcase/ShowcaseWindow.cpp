#include "game/ui/showcase/ShowcaseWindow.h"

#include "engine/core/GameObject.h"
#include "game/ui/windows/WindowsController.h"

namespace game {

// Wires the close button once; a window without one is closed by the background or by code.
void ShowcaseWindow::OnInit() {
    if (engine::Button* button = _closeButton.get()) {
        button->onClick.Remove(this, &ShowcaseWindow::OnCloseClicked);
        button->onClick.Add(this, &ShowcaseWindow::OnCloseClicked);
    }
}

// Lets go of the close button.
void ShowcaseWindow::OnDestroy() {
    if (engine::Button* button = _closeButton.get()) {
        button->onClick.Remove(this, &ShowcaseWindow::OnCloseClicked);
    }
}

// Every managed window lies under its manager's window container.
WindowsController* ShowcaseWindow::Manager() {
    return GetComponentInParent<WindowsController>(true);
}

// The stacking values and the close button, as the window's template writes them.
void ShowcaseWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("zOrder", _zOrder);
    r.Field("needShowBackground", _needShowBackground);
    r.Field("canBeClosedByBackground", _canBeClosedByBackground);
    r.Field("closeButton", _closeButton);
}

// Wires the close button, then the button that opens the confirmation.
void ShowcaseMessageWindow::OnInit() {
    ShowcaseWindow::OnInit();
    if (engine::Button* button = _openButton.get()) {
        button->onClick.Remove(this, &ShowcaseMessageWindow::OnOpenClicked);
        button->onClick.Add(this, &ShowcaseMessageWindow::OnOpenClicked);
    }
}

// Lets go of both buttons.
void ShowcaseMessageWindow::OnDestroy() {
    ShowcaseWindow::OnDestroy();
    if (engine::Button* button = _openButton.get()) {
        button->onClick.Remove(this, &ShowcaseMessageWindow::OnOpenClicked);
    }
}

// Opens the confirmation through the manager, which stacks it over this window.
void ShowcaseMessageWindow::OnOpenClicked() {
    if (WindowsController* windows = Manager()) {
        windows->ShowWindow<ShowcaseConfirmWindow>();
    }
}

// The base's fields and the button that opens the confirmation.
void ShowcaseMessageWindow::Reflect(engine::Reflector& r) {
    ShowcaseWindow::Reflect(r);
    r.Field("openButton", _openButton);
}

} // namespace game
