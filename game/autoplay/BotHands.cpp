/*
 * Queues pointer events for the frame after the one given, and paces taps, presses and lifts with
 * the single deadline _freeAt. Tap queues its own lift, while Press leaves the finger down until
 * Release.
 */
#include "game/autoplay/BotHands.h"

#include "engine/input/InputInjector.h"

namespace game {

bool BotHands::Tap(std::uint64_t frame, glm::vec2 screen) {
    if (Busy(frame)) {
        return false;
    }
    _injector.PressPointer(frame + 1, FINGER, screen);
    _injector.ReleasePointer(frame + 1 + HOLD_FRAMES, FINGER, screen);
    // A tap at frame 100 lands at 101, lifts at 103 and allows the next call at 112, which lands
    // at 113.
    _freeAt = frame + TAP_INTERVAL;
    _at = screen;
    ++_taps;
    return true;
}

bool BotHands::Press(std::uint64_t frame, glm::vec2 screen) {
    if (Busy(frame)) {
        return false;
    }
    _injector.PressPointer(frame + 1, FINGER, screen);
    _down = true;
    _at = screen;
    // While the finger is down this deadline limits the lift instead: pressed at frame 100, it can
    // be released from 103.
    _freeAt = frame + 1 + HOLD_FRAMES;
    ++_taps;
    return true;
}

bool BotHands::Move(std::uint64_t frame, glm::vec2 screen) {
    if (!_down) {
        return false;
    }
    _injector.MovePointer(frame + 1, FINGER, screen);
    _at = screen;
    return true;
}

bool BotHands::Release(std::uint64_t frame) {
    if (!_down || frame < _freeAt) {
        return false;
    }
    _injector.ReleasePointer(frame + 1, FINGER, _at);
    _down = false;
    _freeAt = frame + 1 + LIFT_PAUSE;
    return true;
}

} // namespace game
