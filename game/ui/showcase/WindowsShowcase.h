#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "game/ui/windows/WindowsController.h"

#include <vector>

namespace game {

// The window manager at work in the interface showcase: sets the manager up before the first
// frame (as the game's root object does for the game's own manager), lets the panel's buttons
// open the message window, and with "openAtStart" opens it at once, so that a frame taken at a
// fixed time shows a window over the dimmed panel.
class WindowsShowcase : public engine::Component {
public:
    WindowsShowcase() = default;
    // A copy keeps the designer fields and subscribes to nothing until it starts.
    WindowsShowcase(const WindowsShowcase& other)
        : Component(), _windows(other._windows), _openButtons(other._openButtons),
          _openAtStart(other._openAtStart) {}

    // Opens the message window (does nothing while it is visible).
    void OpenMessage();
    WindowsController* windows() const { return _windows.get(); }

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<WindowsController> _windows;
    std::vector<engine::ObjectRef<engine::Button>> _openButtons; // each opens the message
    bool _openAtStart = false;
};

} // namespace game
