#include "game/autoplay/BotHands.h"

#include "engine/input/InputInjector.h"

#include <algorithm>
#include <cstdint>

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

bool BotHands::Press(std::uint64_t frame, glm::vec2 screen) {
    if (Busy(frame) || _holding) {
        return false;
    }
    _injector.PressPointer(frame + 1, FINGER, screen);
    _holding = true;
    _landedAt = frame + 1;
    _heldAt = screen;
    _freeAt = UINT64_MAX;
    ++_taps;
    return true;
}

void BotHands::Lift(std::uint64_t frame) {
    if (!_holding) {
        return;
    }
    const std::uint64_t liftAt = std::max(frame + 1, _landedAt + HOLD_FRAMES);
    _injector.ReleasePointer(liftAt, FINGER, _heldAt);
    _holding = false;
    _freeAt = std::max(_landedAt + TAP_INTERVAL, liftAt + 1);
}

} // namespace game
