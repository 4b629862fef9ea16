#pragma once

#include "engine/core/Event.h"

namespace game {

class EarningBuff;
class Save;

// Paying out the earning upgrade: a bought level of it pays its BonusValue coins at once.
class EarningPayout {
public:
    // Raised after the coins are paid, so that the coin counters (the shop's and the counter
    // window) show the new amount.
    static engine::Event<>& OnCoinsPaid();

    // Pays the level's BonusValue coins into the save, refreshes the coin counters and stores
    // the save.
    static void Pay(const EarningBuff& buff, Save& save);
};

} // namespace game
