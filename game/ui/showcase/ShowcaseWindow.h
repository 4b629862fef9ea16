#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "game/ui/windows/Window.h"

namespace game {

class WindowsController;

// A window of the interface showcase: animated in and out by the window animation, stacked by
// the designer's values in its template, and closed by its own close button. It shows how a
// window behaves on the manager's stack without any of the game's screens.
class ShowcaseWindow : public ParameterlessWindow {
public:
    int ZOrder() const override { return _zOrder; }
    bool NeedShowBackground() const override { return _needShowBackground; }
    bool CanBeClosedByBackground() const override { return _canBeClosedByBackground; }
    // The window stays in sight while its "hide" animation plays.
    bool MustHasAnimation() const override { return true; }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    // The window manager that owns this window (it is built under the manager's container).
    WindowsController* Manager();

private:
    void OnCloseClicked() { Close(); }

    int _zOrder = 0;
    bool _needShowBackground = true;
    bool _canBeClosedByBackground = true;
    engine::ObjectRef<engine::Button> _closeButton;
};

// The first showcase window: a message with a button that opens the confirmation over it.
class ShowcaseMessageWindow : public ShowcaseWindow {
public:
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void OnInit() override;

private:
    void OnOpenClicked();

    engine::ObjectRef<engine::Button> _openButton;
};

// The second showcase window, opened over the message; closing it uncovers the message again.
class ShowcaseConfirmWindow : public ShowcaseWindow {};

} // namespace game
