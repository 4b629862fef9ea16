#pragma once

#include "game/autoplay/ScreenPlayer.h"

#include <optional>

namespace game {

// Plays the finish's aim window: it watches the arrow swing and puts a finger down when the
// arrow will stand near the middle as the touch lands (the frame after the press, so it leads
// the arrow by its last frame's turn), and keeps it there while the arrow stays close to the
// middle, lifting it once the arrow swings away. One touch takes the single finish's shot; a
// rush finish keeps firing while the finger rests, so only the better part of each swing is
// spent on shots.
class AimPlayer : public ScreenPlayer {
public:
    static constexpr float PRESS_WITHIN = 0.08f; // |accuracy| the touch is aimed to land within
    static constexpr float HOLD_WITHIN = 0.45f;  // |accuracy| the finger stays down within

    std::string name() const override { return "aim window"; }
    bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) override;

private:
    std::optional<float> _lastValue; // the arrow's accuracy at the previous look
    bool _pressed = false;           // the finger down is this player's
};

} // namespace game
