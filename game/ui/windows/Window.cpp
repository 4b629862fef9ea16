#include "game/ui/windows/Window.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/persistence/Settings.h"
#include "game/ui/windows/WindowsController.h"

#include <exception>

namespace game {

namespace {
const std::string STATE_SHOW = "show";
const std::string STATE_HIDE = "hide";
const std::string STATE_STAY = "stay";
const std::string STATE_HIDDEN = "hidden";
const std::string PARAMETER_SHOW = "show";
} // namespace

Window::Window(const Window& other) : Component(), _videoMediator(other._videoMediator) {}

// Finds the window's own animation controller and runs the window's creation hook.
void Window::Init() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    _animator =
        animator ? engine::Ref<engine::Animator>(animator) : engine::Ref<engine::Animator>();
    OnInit();
}

// Shows the window: sound, animation, object and pointer, the hook, the video, the event.
void Window::Show() {
    if (IsVisible()) {
        return;
    }
    PlaySound(WindowOpenSfx());
    if (engine::Animator* animator = _animator.get(); animator && animator->controller()) {
        animator->Play(STATE_SHOW);
        animator->SetBool(PARAMETER_SHOW, true);
    }
    SetVisible(true);
    OnShowed();
    if (_videoMediator && Settings::CrossPromoIsActive) {
        _videoMediator->Show();
    }
    OnShow.Invoke(*this);
}

// Hides the window: animation, video, the hook, object and pointer, the event.
void Window::Hide() {
    if (!IsVisible()) {
        return;
    }
    if (engine::Animator* animator = _animator.get(); animator && animator->controller()) {
        animator->Play(STATE_HIDE);
        animator->SetBool(PARAMETER_SHOW, false);
    }
    if (_videoMediator) {
        _videoMediator->Hide();
    }
    OnHided();
    SetVisible(false);
    OnHide.Invoke(*this);
}

// Hides the window for good and hands it to the manager, which destroys it once it is hidden.
void Window::Close() {
    if (_isClosed) {
        return;
    }
    Hide();
    _isClosed = true;
    OnClose.Invoke(*this);
    if (WindowsController* manager = _manager.get()) {
        manager->ClearWhenHidden(*this);
    } else {
        // Nobody can wait for an unmanaged window; it goes now.
        OnAfterClose.Invoke(*this);
        engine::Destroy(&gameObject());
    }
}

engine::RoutineHandle Window::CloseWithDelay(float delay) {
    return StartRoutine(CloseAfter(delay));
}

// Waits the delay in scaled time, then closes.
engine::Routine Window::CloseAfter(float delay) {
    co_await engine::Seconds{delay};
    Close();
}

// A destroyed object, or one whose state cannot be read, is not visible. A window that its
// animation alone hides keeps its object active, so for it the animation's "show" decides.
bool Window::IsVisible() const {
    try {
        if (gameObject().isMarkedForDestroy() || !gameObject().activeInHierarchy()) {
            return false;
        }
        const engine::Animator* animator = _animator.get();
        if (MustHasAnimation() && animator && animator->controller()) {
            return animator->GetBool(PARAMETER_SHOW);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The raycast switch is added on first use; switched off, the pointer passes through.
void Window::SetMouseInteraction(bool on) {
    engine::Raycaster* raycaster = GetComponent<engine::Raycaster>();
    if (!raycaster) {
        raycaster = gameObject().AddComponent<engine::Raycaster>();
    }
    raycaster->SetEnabled(on);
}

bool Window::IsWindowStay() const {
    const engine::Animator* animator = _animator.get();
    return animator && animator->GetCurrentStateName(0) == STATE_STAY;
}

bool Window::IsWindowHidden() const {
    const engine::Animator* animator = _animator.get();
    if (animator && animator->GetCurrentStateName(0) == STATE_HIDDEN) {
        return true;
    }
    return !MustHasAnimation();
}

bool Window::IsWindowHiding() const {
    const engine::Animator* animator = _animator.get();
    return animator && animator->GetCurrentStateName(0) == STATE_HIDE;
}

// Shows or hides the object and switches pointer input. A window that its animation hides is
// still activated when shown (the manager builds every window inactive, and an inactive object
// plays no animation), but keeps its object active while the animation hides it.
void Window::SetVisible(bool visible) {
    if (visible || !MustHasAnimation()) {
        gameObject().SetActive(visible);
    }
    SetMouseInteraction(visible);
}

void Window::Reflect(engine::Reflector&) {}

} // namespace game
