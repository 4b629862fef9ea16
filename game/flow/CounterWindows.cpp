/*
 * Supplies the three functions through which flying coins and keys reach their counters: where a
 * counter is, how to show it and how to refresh it. Each call looks up the root and its window
 * manager afresh, so the functions can be installed before the root exists; until then they find
 * no point and do nothing.
 */
#include "game/flow/CounterWindows.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/finish/CounterPoints.h"
#include "game/flow/G.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/KeyCounterWindow.h"
#include "game/ui/windows/Window.h"
#include "game/ui/windows/WindowTypes.h"
#include "game/ui/windows/WindowsController.h"

#include <optional>
#include <string>

namespace game {

namespace {

WindowsController* Windows() {
    G* root = G::Instance();
    return root ? root->Windows() : nullptr;
}

// The viewport point of the centre of the window's first child rectangle.
std::optional<glm::vec2> PlatePoint(const Window& window) {
    for (const auto& child : window.gameObject().children()) {
        const auto* plate = child->GetComponent<engine::RectTransform>();
        if (plate == nullptr) {
            continue;
        }
        const auto corners = plate->GetWorldCorners();
        // Corners 0 and 2 are taken as the ends of a diagonal, so their midpoint is the centre.
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const glm::vec2 screen = plate->WorldToScreenPoint(centre);
        // Dividing by the screen size gives fractions of it: the pixel (180, 320) on a 360 x 640
        // screen becomes (0.5, 0.5).
        return glm::vec2(screen.x / float(engine::Screen::width()),
                         screen.y / float(engine::Screen::height()));
    }
    return std::nullopt;
}

std::optional<glm::vec2> CounterPoint(const std::string& windowType) {
    WindowsController* windows = Windows();
    if (windows == nullptr) {
        return std::nullopt;
    }
    for (Window* window : windows->visibleWindows()) {
        if (window && WindowTypes::IsA(*window, windowType)) {
            // The first visible match decides: if it has no child rectangle the answer is empty,
            // and later windows are not tried.
            return PlatePoint(*window);
        }
    }
    return std::nullopt;
}

void ShowCounter(const std::string& windowType) {
    WindowsController* windows = Windows();
    // A counter that is already visible is not shown again, and a type other than the two named
    // here is ignored.
    if (windows && windowType == CounterPoints::COINS_WINDOW &&
        !windows->IsWindowVisible<CoinsCounterWindow>()) {
        windows->ShowWindow<CoinsCounterWindow>();
    }
    if (windows && windowType == CounterPoints::KEYS_WINDOW &&
        !windows->IsWindowVisible<KeyCounterWindow>()) {
        windows->ShowWindow<KeyCounterWindow>();
    }
}

void RefreshCounter(const std::string& windowType) {
    WindowsController* windows = Windows();
    if (windows && windowType == CounterPoints::COINS_WINDOW) {
        // The refresh opens nothing: without a window to update it does nothing.
        if (CoinsCounterWindow* counter = windows->GetWindow<CoinsCounterWindow>()) {
            counter->UpdateCoinCounter();
        }
    }
    if (windows && windowType == CounterPoints::KEYS_WINDOW) {
        if (KeyCounterWindow* counter = windows->GetWindow<KeyCounterWindow>()) {
            counter->UpdateValue();
        }
    }
}

} // namespace

void InstallCounterWindows() {
    CounterPoints::Install({CounterPoint, ShowCounter, RefreshCounter});
}

} // namespace game
