#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {
class InputInjector;
}

namespace game {

// The bot's finger: taps go to the input injector as a touch does, the finger landing in the
// next frame and lifting a few frames later, so every press reaches the interface through the
// same path as a player's. One finger, and a human pace: a new tap waits TAP_INTERVAL frames
// after the last one landed (about a fifth of a second at 60 frames a second), so the bot is
// quick but not faster than a thumb. A press may also be held (Press, then Lift), as a finger
// rests on the screen while something keeps firing.
class BotHands {
public:
    static constexpr int FINGER = 1; // a touch, not the mouse: the bot plays as on a phone
    static constexpr std::uint64_t HOLD_FRAMES = 2;   // from landing to lifting
    static constexpr std::uint64_t TAP_INTERVAL = 12; // from one landing to the next

    explicit BotHands(engine::InputInjector& injector) : _injector(injector) {}

    // Whether the finger is still down, or too soon after its last tap, at this frame.
    bool Busy(std::uint64_t frame) const { return frame < _freeAt; }
    // Lands on `screen` (pixels, origin bottom left) at frame + 1 and lifts HOLD_FRAMES later;
    // false, with nothing done, while busy.
    bool Tap(std::uint64_t frame, glm::vec2 screen);
    // Lands on `screen` at frame + 1 and stays down until Lift; false, with nothing done, while
    // busy. Counts as a tap.
    bool Press(std::uint64_t frame, glm::vec2 screen);
    // Lifts a held finger at frame + 1, or HOLD_FRAMES after it landed if that is later; the
    // next tap waits as after a tap. Nothing when no finger is held.
    void Lift(std::uint64_t frame);
    bool holding() const { return _holding; }
    int taps() const { return _taps; }

private:
    engine::InputInjector& _injector;
    std::uint64_t _freeAt = 0;   // the first frame at which the finger may tap again
    std::uint64_t _landedAt = 0; // the frame the held finger landed
    glm::vec2 _heldAt{0.0f};     // where it is held
    bool _holding = false;
    int _taps = 0;
};

} // namespace game
