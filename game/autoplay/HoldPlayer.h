#pragma once

#include "game/autoplay/BattleEyes.h"
#include "game/autoplay/BattleSense.h"
#include "game/autoplay/ScreenPlayer.h"

namespace game {

// Plays the hold scheme during a level: while its window is on screen it reads the fight
// (BattleEyes), picks the behaviour (BattleSense), and keeps a finger on the pad while the
// behaviour it wants is the one holding gives (the pad's icon), lifting it when it wants the
// other. When both positions give the same behaviour it never holds.
class HoldPlayer : public ScreenPlayer {
public:
    explicit HoldPlayer(BattleSense sense = {}) : _sense(sense) {}

    std::string name() const override { return "hold button"; }
    bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) override;

    int holds() const { return _holds; } // presses begun

private:
    BattleSense _sense;
    BattleEyes _eyes;
    bool _holding = false; // this player's finger is the one down
    int _holds = 0;
};

} // namespace game
