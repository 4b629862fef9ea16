#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/windows/CrossPromoVideoView.h"

#include <memory>
#include <string>

namespace engine {
class Animator;
}

namespace game {

class WindowsController;

// Every screen that is not the 3D scene: built from a template by the window manager, shown and
// hidden on its canvas, closed for good. A window without an animation controller appears and
// disappears with its object; one with a controller plays "show" and "hide" and sets the bool
// "show", and with MustHasAnimation its object stays active and the animation alone decides
// what is seen.
class Window : public engine::Component {
public:
    Window() = default;
    // A copy starts without subscribers and open, as a fresh window does.
    Window(const Window& other);

    engine::Event<Window&> OnClose;      // closed (the window is leaving the cache)
    engine::Event<Window&> OnHide;       // hidden
    engine::Event<Window&> OnAfterClose; // a closed window finished hiding, just before it goes
    engine::Event<Window&> OnShow;       // shown

    // Looks up the window's own animation controller (it may have none), then runs OnInit.
    void Init();
    void Show();
    void Hide();
    // Hides the window for good; the window manager destroys it once it has finished hiding.
    void Close();
    // Closes the window after `delay` seconds of scaled time (a routine on the window).
    engine::RoutineHandle CloseWithDelay(float delay);

    // True while the window's object exists and is active in the hierarchy.
    bool IsVisible() const;
    // Lets the window take pointer input, or lets the pointer pass through it.
    void SetMouseInteraction(bool on);

    bool IsWindowStay() const;   // the animation rests in "stay"
    bool IsWindowHidden() const; // finished hiding (at once for a window without animation)
    bool IsWindowHiding() const; // the animation plays "hide"
    bool isClosed() const { return _isClosed; }

    // The cross-promotion video shown with this window, if it has one.
    ICrossPromoVideoView* videoMediator() const { return _videoMediator.get(); }
    void SetVideoMediator(std::shared_ptr<ICrossPromoVideoView> view) {
        _videoMediator = std::move(view);
    }
    engine::Animator* animator() const { return _animator.get(); }

    // How the window stacks, sounds and draws; concrete windows override what they change.
    virtual bool NeedShowBackground() const { return true; }
    // Stacking key: lower values are drawn in front.
    virtual int ZOrder() const { return 0; }
    virtual bool CanBeClosedByBackground() const { return true; }
    // The object stays active while hidden; the animation alone shows and hides the window.
    virtual bool MustHasAnimation() const { return false; }
    virtual std::string WindowOpenSfx() const { return "window_show"; }
    virtual std::string WindowCloseSfx() const { return "ui_close"; }
    // While true, the manager's ShowAfterRender keeps waiting before showing the window.
    virtual bool IsRendering() const { return false; }

    void Reflect(engine::Reflector& r) override;

protected:
    virtual void OnInit() {}
    virtual void OnShowed() {}
    virtual void OnHided() {}
    // Hands a sound id to the window's sound hook; windows play nothing unless one overrides it.
    virtual void PlaySound(const std::string& soundId) { (void)soundId; }

private:
    friend class WindowsController;

    void SetVisible(bool visible);
    engine::Routine CloseAfter(float delay);

    engine::Ref<engine::Animator> _animator;
    std::shared_ptr<ICrossPromoVideoView> _videoMediator;
    engine::Ref<WindowsController> _manager; // the manager that created it, which clears it
    bool _isClosed = false;
};

// A window shown without arguments.
class ParameterlessWindow : public Window {};

// A window shown with arguments: Show(a1...) runs the plain Show, then hands the arguments to
// OnShowWith, also when the window was already visible (then only OnShowWith runs).
template <class... A> class ParameterWindow : public Window {
public:
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 3, "a window takes one to three arguments");
    using Window::Show;

    void Show(A... args) {
        Window::Show();
        OnShowWith(args...);
    }

protected:
    virtual void OnShowWith(A... args) = 0;
};

} // namespace game
