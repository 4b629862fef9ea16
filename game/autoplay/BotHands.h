#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {
class InputInjector;
}

namespace game {

// The bot's finger: touches go to the input injector as a player's do, each landing in the next
// frame, so every press, slide and release reaches the interface through the same path as a
// player's. One finger, and a human pace: a tap lifts HOLD_FRAMES after it lands and a new one
// waits TAP_INTERVAL frames after the last landed (about a fifth of a second at 60 frames a
// second), so the bot is quick but not faster than a thumb. The finger can also stay down
// (Press), slide (Move) and lift (Release) for the controls that are held or dragged; it lifts
// no sooner than HOLD_FRAMES after it landed and lands again no sooner than LIFT_PAUSE frames
// after it lifted.
class BotHands {
public:
    static constexpr int FINGER = 1; // a touch, not the mouse: the bot plays as on a phone
    static constexpr std::uint64_t HOLD_FRAMES = 2;   // from landing to lifting
    static constexpr std::uint64_t TAP_INTERVAL = 12; // from one tap's landing to the next
    static constexpr std::uint64_t LIFT_PAUSE = 12;   // from lifting to landing again

    explicit BotHands(engine::InputInjector& injector) : _injector(injector) {}

    // Whether the finger is down, or too soon after its last touch, at this frame.
    bool Busy(std::uint64_t frame) const { return _down || frame < _freeAt; }
    bool isDown() const { return _down; }
    glm::vec2 position() const { return _at; }

    // Lands on `screen` (pixels, origin bottom left) at frame + 1 and lifts HOLD_FRAMES later;
    // false, with nothing done, while busy.
    bool Tap(std::uint64_t frame, glm::vec2 screen);
    // Lands on `screen` at frame + 1 and stays down; false while busy.
    bool Press(std::uint64_t frame, glm::vec2 screen);
    // Slides the finger that is down to `screen` at frame + 1; false when it is not down.
    bool Move(std::uint64_t frame, glm::vec2 screen);
    // Lifts the finger where it is at frame + 1; false when it is not down or landed too
    // recently.
    bool Release(std::uint64_t frame);
    // Touches begun (taps and presses).
    int taps() const { return _taps; }

private:
    engine::InputInjector& _injector;
    std::uint64_t _freeAt = 0; // the first frame at which the finger may land (or lift) again
    bool _down = false;
    glm::vec2 _at{0.0f};
    int _taps = 0;
};

} // namespace game
