#pragma once

#include "game/autoplay/ScreenPlayer.h"

namespace game {

// Starts the level waiting in the menu: while the main window is up with nothing over it, it
// taps the play button.
class MainWindowPlayer : public ScreenPlayer {
public:
    static constexpr const char* PLAY_BUTTON = "Play"; // the button's place in the window

    std::string name() const override { return "main window"; }
    bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) override;
};

} // namespace game
