#include "game/autoplay/BotHands.h"

#include "engine/input/InputInjector.h"

namespace game {

bool BotHands::Tap(std::uint64_t frame, glm::vec2 screen) {
    if (Busy(frame)) {
        return false;
    }
    _injector.PressPointer(frame + 1, FINGER, screen);
    _injector.ReleasePointer(frame + 1 + HOLD_FRAMES, FINGER, screen);
    _freeAt = frame + TAP_INTERVAL;
    ++_taps;
    return true;
}

} // namespace game
