#pragma once

#include "engine/core/WorldSystem.h"
#include "game/autoplay/ScreenPlayer.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace game {

class BotHands;

// The bot of `--autoplay`: it plays the game the way a player's finger would. Every frame, after
// everything has moved and the interface is laid out, it looks at the screen through its screen
// players and presses what they choose through engine/input's injector; it never calls the game
// to change anything. Its taps land in the next frame, like any touch.
//
// The same seed gives the same run: the bot reads the scene in its own fixed order and acts on
// frame numbers, never on the clock.
class Autoplay : public engine::WorldSystem {
public:
    Autoplay();
    ~Autoplay() override;

    // Adds the bot to the world with the screens it knows (the behaviour buttons, the slider, the
    // hold button, the finish's aim, the menu, the windows over it and the end-of-level windows);
    // once.
    static Autoplay& Start(engine::World& world);
    static Autoplay* Find(engine::World& world);

    // One more screen the bot can play; asked after the ones added before.
    void AddPlayer(std::unique_ptr<ScreenPlayer> player);
    const std::vector<std::unique_ptr<ScreenPlayer>>& players() const { return _players; }
    int taps() const;

    void OnAdded() override;
    void OnLateUpdate() override;

private:
    std::vector<std::unique_ptr<ScreenPlayer>> _players;
    std::unique_ptr<BotHands> _hands; // none without the world's input system
};

} // namespace game
