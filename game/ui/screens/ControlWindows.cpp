/*
 * Maps a control scheme to its window class, once to open it and once to close it. Both switches
 * name the class as a template argument, so a new scheme needs a case in each, or its window could
 * be opened here and not closed. The windows are all shown with the same state list and agent and
 * come back as a ControlWindow.
 */
#include "game/ui/screens/ControlWindows.h"

#include "game/ui/screens/HoldControlWindow.h"
#include "game/ui/screens/SliderControlWindow.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"

#include <string>

namespace game {

ControlWindow* ShowControlWindow(WindowsController& windows, ControlType type,
                                 const StateList& states, Unit* agent) {
    switch (type) {
    case ControlType::Buttons:
        return windows.ShowWindow<StateChangeWindow>(states, agent);
    case ControlType::Slider:
        return windows.ShowWindow<SliderControlWindow>(states, agent);
    case ControlType::Hold:
        return windows.ShowWindow<HoldControlWindow>(states, agent);
    }
    Log::Error("No control window for the control scheme " + std::to_string(int(type)) +
               " (0 buttons, 1 slider, 2 hold)");
    return nullptr;
}

// A value that matches no case closes nothing and, unlike showing, logs nothing.
void CloseControlWindow(WindowsController& windows, ControlType type) {
    switch (type) {
    case ControlType::Buttons:
        windows.CloseWindow<StateChangeWindow>();
        return;
    case ControlType::Slider:
        windows.CloseWindow<SliderControlWindow>();
        return;
    case ControlType::Hold:
        windows.CloseWindow<HoldControlWindow>();
        return;
    }
}

} // namespace game
