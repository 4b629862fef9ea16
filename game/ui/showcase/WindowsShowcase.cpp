#include "game/ui/showcase/WindowsShowcase.h"

#include "engine/core/GameObject.h"
#include "game/ui/showcase/ShowcaseWindow.h"
#include "game/util/Log.h"

namespace game {

// Sets the manager up, wires the panel's buttons and, with openAtStart, opens the message.
// Start, not Awake: the manager's canvas and background wake after this object, their parent.
void WindowsShowcase::Start() {
    WindowsController* windows = _windows.get();
    if (!windows) {
        Log::Error("WindowsShowcase on \"" + name() + "\": no window manager set in \"windows\"");
        return;
    }
    windows->Init();
    for (const engine::ObjectRef<engine::Button>& button : _openButtons) {
        if (button) {
            button->onClick.Remove(this, &WindowsShowcase::OpenMessage);
            button->onClick.Add(this, &WindowsShowcase::OpenMessage);
        }
    }
    if (_openAtStart) {
        OpenMessage();
    }
}

// Gets or builds the message and shows it; the manager stacks it and dims the panel.
void WindowsShowcase::OpenMessage() {
    if (WindowsController* windows = _windows.get()) {
        windows->ShowWindow<ShowcaseMessageWindow>();
    }
}

// The panel's buttons stop calling a script that is gone.
void WindowsShowcase::OnDestroy() {
    for (const engine::ObjectRef<engine::Button>& button : _openButtons) {
        if (button) {
            button->onClick.Remove(this, &WindowsShowcase::OpenMessage);
        }
    }
}

// The manager, the buttons that open the message, and whether it opens at start.
void WindowsShowcase::Reflect(engine::Reflector& r) {
    r.Field("windows", _windows);
    r.Field("openButtons", _openButtons);
    r.Field("openAtStart", _openAtStart);
}

} // namespace game
