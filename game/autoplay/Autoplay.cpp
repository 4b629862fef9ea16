/*
 * Drives the game by offering each late update to a list of screen players, which share one pair
 * of hands, until one of them claims the frame. Start puts the bot and its players into a world,
 * and the hands come from that world's input system.
 */
#include "game/autoplay/Autoplay.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/autoplay/AimPlayer.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ControlsPlayer.h"
#include "game/autoplay/HoldPlayer.h"
#include "game/autoplay/LevelLoopPlayer.h"
#include "game/autoplay/SliderPlayer.h"
#include "game/util/Log.h"

namespace game {

Autoplay::Autoplay() = default;
Autoplay::~Autoplay() = default;

Autoplay& Autoplay::Start(engine::World& world) {
    // A second call returns the bot already there, so its players are not added twice.
    if (Autoplay* running = Find(world)) {
        return *running;
    }
    Autoplay& bot = world.AddSystem<Autoplay>();
    // The order added is the priority: while an aim window is shown, AimPlayer claims the frame
    // and LevelLoopPlayer is not asked.
    bot.AddPlayer(std::make_unique<ControlsPlayer>());
    bot.AddPlayer(std::make_unique<SliderPlayer>());
    bot.AddPlayer(std::make_unique<HoldPlayer>());
    bot.AddPlayer(std::make_unique<AimPlayer>());
    bot.AddPlayer(std::make_unique<LevelLoopPlayer>());
    return bot;
}

Autoplay* Autoplay::Find(engine::World& world) {
    return world.GetSystem<Autoplay>();
}

// The bot's finger needs the world's input system, which the game adds first of all systems.
void Autoplay::OnAdded() {
    if (auto* input = world().GetSystem<engine::InputSystem>()) {
        _hands = std::make_unique<BotHands>(input->injector());
        Log::Info("Autoplay: on");
    } else {
        Log::Error("Autoplay: the world has no input system; the bot cannot press anything");
    }
}

void Autoplay::AddPlayer(std::unique_ptr<ScreenPlayer> player) {
    _players.push_back(std::move(player));
}

int Autoplay::taps() const {
    return _hands ? _hands->taps() : 0;
}

void Autoplay::OnLateUpdate() {
    // Without an input system there are no hands, so no player is asked.
    if (!_hands) {
        return;
    }
    const std::uint64_t frame = engine::Time::frameCount();
    for (const std::unique_ptr<ScreenPlayer>& player : _players) {
        if (player->Play(world(), frame, *_hands)) {
            return;
        }
    }
}

} // namespace game
