#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace game {

// Where on the screen the heads-up counters stand, for the coins and keys that fly into them.
// The counters are windows, which stand above the track's pickups; the flow installs the
// look-up through the window manager (by the window's type name), and until it has, or while
// no such counter is open, a flight ends at the screen's top corner on the counter's side.
class CounterPoints {
public:
    static constexpr const char* COINS_WINDOW = "CoinsCounterWindow";
    static constexpr const char* KEYS_WINDOW = "KeyCounterWindow";
    // The top right corner, where the counters sit, a little inside the screen.
    static constexpr glm::vec2 FALLBACK{0.9f, 0.95f};

    struct Hooks {
        // The viewport point (0 to 1 from the lower left) of the open counter window of a type,
        // or nothing when none is open.
        std::function<std::optional<glm::vec2>(const std::string& windowType)> point;
        // Shows the counter window of a type (when it is not visible yet).
        std::function<void(const std::string& windowType)> show;
        // Lets the counter window of a type show its value again.
        std::function<void(const std::string& windowType)> refresh;
    };

    static void Install(Hooks hooks);
    static void Uninstall();

    // The counter's viewport point, or FALLBACK.
    static glm::vec2 ViewportPoint(const std::string& windowType);
    static void Show(const std::string& windowType);
    static void Refresh(const std::string& windowType);

private:
    static Hooks& Installed();
};

} // namespace game
