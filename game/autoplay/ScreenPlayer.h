#pragma once

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace game {

class BotHands;

// What the bot knows about one screen of the game: how to tell it is up and what a player
// would press on it. The bot asks its screen players in turn every frame; the first that acts
// ends the frame's turn. A new screen (the main window's play button, the win window) is one
// more player added to the bot.
class ScreenPlayer {
public:
    virtual ~ScreenPlayer() = default;

    virtual std::string name() const = 0;
    // Looks at the screen and, when it is up and wants a press, taps through hands; true when it
    // acted (or is waiting for its own tap to land).
    virtual bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) = 0;
};

} // namespace game
