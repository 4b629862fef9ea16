#pragma once

#include <array>
#include <string_view>

namespace game {

// How one of the game's windows stacks: its ZOrder (lower is in front), whether the shared
// background is laid under it, and whether a tap on that background closes it.
struct WindowStacking {
    std::string_view window;
    int zOrder = 0;
    bool needShowBackground = true;
    bool canBeClosedByBackground = true;
};

// The stacking of every window the game has, in one place, so that the screens keep their
// order relative to each other. A window class returns its row from its overrides.
inline constexpr std::array<WindowStacking, 26> WINDOW_STACKING{{
    {"GDPRWindow", -10, true, true},
    {"MapWindow", -10, true, true},
    {"MenuWindow", -8, true, true},
    {"ShopConfirmationWindow", -6, false, true},
    {"Shop", -5, false, true},
    {"CoinsCounterWindow", -4, false, true},
    {"KeyCounterWindow", -3, false, true},
    {"AimWindow", -1, false, false},
    {"WinWindow", 0, true, false},
    {"MainWindow", 0, false, false},
    {"FeverWindow", 0, false, false},
    {"BulletsWindow", 0, false, false},
    {"BossWindow", 0, false, true},
    {"ChestsWindow", 0, false, true},
    {"HPBarsWindow", 0, false, true},
    {"LevelProgressBar", 0, false, true},
    {"LoadWindow", 0, false, true},
    {"LoseWindow", 0, false, true},
    {"RepeatButtonWindow", 0, false, true},
    {"TargetsWindow", 0, false, true},
    {"ConfirmationWindow", 0, true, true},
    {"WaitingWindow", 0, true, true},
    {"LandingForPlayWindow", 3, false, true},
    {"StateChangeWindow", 4, false, true},
    {"SliderControlWindow", 4, false, true},
    {"HoldControlWindow", 4, false, true},
}};

// The row of a window by its class name; the defaults (0, true, true) for one not listed.
constexpr WindowStacking StackingOf(std::string_view window) {
    for (const WindowStacking& row : WINDOW_STACKING) {
        if (!row.window.empty() && row.window == window) {
            return row;
        }
    }
    return WindowStacking{window, 0, true, true};
}

} // namespace game
