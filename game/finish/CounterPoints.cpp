#include "game/finish/CounterPoints.h"

#include <cmath>

namespace game {

CounterPoints::Hooks& CounterPoints::Installed() {
    static Hooks hooks;
    return hooks;
}

void CounterPoints::Install(Hooks hooks) {
    Installed() = std::move(hooks);
}

void CounterPoints::Uninstall() {
    Installed() = Hooks{};
}

// A point that is no number (a counter laid out on an empty screen) ends at the corner too.
glm::vec2 CounterPoints::ViewportPoint(const std::string& windowType) {
    const Hooks& hooks = Installed();
    if (hooks.point) {
        if (std::optional<glm::vec2> point = hooks.point(windowType);
            point && std::isfinite(point->x) && std::isfinite(point->y)) {
            return *point;
        }
    }
    return FALLBACK;
}

void CounterPoints::Show(const std::string& windowType) {
    if (const Hooks& hooks = Installed(); hooks.show) {
        hooks.show(windowType);
    }
}

void CounterPoints::Refresh(const std::string& windowType) {
    if (const Hooks& hooks = Installed(); hooks.refresh) {
        hooks.refresh(windowType);
    }
}

} // namespace game
