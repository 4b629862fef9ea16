#pragma once

#include "game/catalogue/BaseBuff.h"

namespace game {

// A level of the earning upgrade: buying it pays BonusValue coins at once (EarningPayout, in
// game/economy).
class EarningBuff : public BaseBuff {
public:
    static constexpr std::string_view CLASS_NAME = "EarningBuff";

    int BonusValue = 0; // coins paid when the level is bought

    std::string_view ClassName() const override { return CLASS_NAME; }
    void Reflect(engine::Reflector& r) override {
        BaseBuff::Reflect(r);
        r.Field("BonusValue", BonusValue);
    }
};

} // namespace game
