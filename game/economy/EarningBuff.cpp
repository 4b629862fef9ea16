#include "game/economy/EarningBuff.h"

#include "game/persistence/Save.h"

namespace game {

// The counters subscribe once and live for the whole run, so one list for the run suffices.
engine::Event<>& EarningBuff::OnCoinsPaid() {
    static engine::Event<> event;
    return event;
}

// Pays the level's coins, lets the counters refresh, then persists the coins.
void EarningBuff::Apply(Save& save) const {
    save.ChangeCoinsAmount(BonusValue);
    OnCoinsPaid().Invoke();
    save.Update();
}

} // namespace game
