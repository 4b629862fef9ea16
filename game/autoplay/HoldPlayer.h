#pragma once

#include "game/autoplay/BattleEyes.h"
#include "game/autoplay/BattleSense.h"
#include "game/autoplay/ScreenPlayer.h"

namespace game {

// Plays the hold scheme during a level: while its window is on screen it reads the fight
// (BattleEyes), picks the behaviour (BattleSense), and keeps a finger on the pad while the
// behaviour it wants is the one holding gives (the pad's icon), lifting it when it wants the
// other. When both positions give the same behaviour it never holds.
//
// Let go, the finger stays off for REARM_FRAMES: the way back to shooting costs the gun's draw,
// and a shield raised again before the drawn gun has fired wastes it. (The buttons bot gets the
// same pause from its pace between taps; a finger that only lifts and lands could otherwise
// defend every shot and never bring an enemy down.)
class HoldPlayer : public ScreenPlayer {
public:
    static constexpr std::uint64_t REARM_FRAMES = 24; // 0.4 s: the draw and a shot

    explicit HoldPlayer(BattleSense sense = {}) : _sense(sense) {}

    std::string name() const override { return "hold button"; }
    bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) override;

    int holds() const { return _holds; } // presses begun

private:
    BattleSense _sense;
    BattleEyes _eyes;
    bool _holding = false; // this player's finger is the one down
    int _holds = 0;
    std::uint64_t _releasedAt = 0; // the frame the finger last lifted
};

} // namespace game
