/*
 * Taps the play button of the first main window that is visible and not closed, and passes the
 * turn on when there is none or the button cannot be pressed. It keeps no state, so it taps again
 * whenever the finger is free and the window is still up.
 */
#include "game/autoplay/MainWindowPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ScreenPoint.h"
#include "game/ui/screens/MainWindow.h"
#include "game/util/Log.h"

namespace game {

bool MainWindowPlayer::Play(engine::World& world, std::uint64_t frame, BotHands& hands) {
    for (MainWindow* window : world.FindObjectsOfType<MainWindow>()) {
        if (!window->IsVisible() || window->isClosed()) {
            continue;
        }
        engine::GameObject* play = window->gameObject().Find(PLAY_BUTTON);
        // Covered (a window over the menu) or not laid out yet: nothing to press.
        const std::optional<glm::vec2> point = play ? PressPointOf(*play) : std::nullopt;
        if (!point) {
            return false;
        }
        // A busy finger refuses the tap, yet the turn is still claimed and only a real tap is
        // logged.
        if (hands.Tap(frame, *point)) {
            Log::Info("Autoplay: tap Play");
        }
        return true;
    }
    return false;
}

} // namespace game
