#pragma once

#include "engine/core/Event.h"
#include "game/economy/BaseBuff.h"

namespace game {

class Save;

// A level of the earning upgrade: buying it pays BonusValue coins at once.
class EarningBuff : public BaseBuff {
public:
    static constexpr std::string_view CLASS_NAME = "EarningBuff";

    int BonusValue = 0; // coins paid when the level is bought

    // Raised after the coins are paid, so that the coin counters (the shop's and the counter
    // window) show the new amount.
    static engine::Event<>& OnCoinsPaid();

    std::string_view ClassName() const override { return CLASS_NAME; }
    void Reflect(engine::Reflector& r) override {
        BaseBuff::Reflect(r);
        r.Field("BonusValue", BonusValue);
    }

    // Pays BonusValue coins into the save, refreshes the coin counters and stores the save.
    void Apply(Save& save) const;
};

} // namespace game
