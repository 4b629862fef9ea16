#pragma once

#include "game/autoplay/BattleView.h"
#include "game/catalogue/StateType.h"

#include <optional>

namespace game {

// What the bot makes of a fight: the behaviour a player would pick from what is on screen.
// Defending wins while an enemy's shot is about to arrive; shooting is the rest of the time,
// which is also what brings the enemies down while they are in range.
struct BattleSense {
    float shootRange = 34.0f;  // metres ahead within which an enemy counts as in range
    float defendReach = 0.15f; // seconds before a shot arrives at which the shield goes up
    float hitRadius = 1.4f;    // a shot passing nearer than this (metres) across would hit
    float shieldAhead = 1.1f;  // the shield stands this far ahead of the agent's centre

    // The behaviour to be in now.
    StateType Choose(const BattleView& view) const;
    // Some enemy stands ahead of the agent within shootRange.
    bool EnemyInRange(const BattleView& view) const;
    // Seconds until the first enemy shot that would hit reaches the shield, if one comes within
    // defendReach.
    std::optional<float> IncomingShot(const BattleView& view) const;
};

} // namespace game
