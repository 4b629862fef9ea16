#include "game/economy/EarningPayout.h"

#include "game/catalogue/EarningBuff.h"
#include "game/persistence/Save.h"

namespace game {

// The counters subscribe once and live for the whole run, so one list for the run suffices.
engine::Event<>& EarningPayout::OnCoinsPaid() {
    static engine::Event<> event;
    return event;
}

// Pays the level's coins, lets the counters refresh, then persists the coins.
void EarningPayout::Pay(const EarningBuff& buff, Save& save) {
    save.ChangeCoinsAmount(buff.BonusValue);
    OnCoinsPaid().Invoke();
    save.Update();
}

} // namespace game
