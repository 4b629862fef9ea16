#pragma once

#include "game/autoplay/BattleEyes.h"
#include "game/autoplay/BattleSense.h"
#include "game/autoplay/ScreenPlayer.h"
#include "game/autoplay/TrackSense.h"

namespace game {

// Plays the behaviour buttons during a level: while the buttons are on screen it reads the fight
// (BattleEyes), picks the behaviour (BattleSense, and TrackSense for what the track puts in the
// way) and presses that behaviour's button when it is
// not the one marked active. It knows a button by the kind it stands for, as a player knows it
// by its icon, and which one is active by its border.
class ControlsPlayer : public ScreenPlayer {
public:
    explicit ControlsPlayer(BattleSense sense = {}) : _sense(sense) {}

    std::string name() const override { return "behaviour buttons"; }
    bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) override;

    const BattleSense& sense() const { return _sense; }

private:
    BattleSense _sense;
    BattleEyes _eyes;
    TrackSense _track;
};

} // namespace game
