#pragma once

#include "game/autoplay/ScreenPlayer.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

// Plays the windows around a level as a player does: play on the menu in front of a built level,
// collect on the win window, try again on the lose window; the game then builds the next level
// (or the same one again) and the menu comes back. It knows a button by the words on it (the term
// of its label), as a player reads them, and presses it only once the window has been up for a
// moment and nothing covers the button.
class LevelLoopPlayer : public ScreenPlayer {
public:
    // Frames a window is looked at before its button is pressed (half a second at 60 a second).
    static constexpr std::uint64_t READ_FRAMES = 30;

    std::string name() const override { return "level loop windows"; }
    bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) override;

    // The button under `window` labelled with the term, when it is up and takes taps; null
    // otherwise.
    // The chests window's first closed chest that takes a tap; null when none does.
    static engine::Button* ClosedChest(const engine::GameObject& window);
    static engine::Button* LabelledButton(const engine::GameObject& window,
                                          const std::string& term);

private:
    const engine::GameObject* _seen = nullptr; // the window being read
    std::uint64_t _seenAt = 0;                 // the frame it was first seen
};

} // namespace game
