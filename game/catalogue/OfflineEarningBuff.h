#pragma once

#include "game/catalogue/BaseBuff.h"

namespace game {

// A level of the offline earning upgrade: the hourly offline pay becomes BonusValue + 10 coins.
class OfflineEarningBuff : public BaseBuff {
public:
    static constexpr std::string_view CLASS_NAME = "OfflineEarningBuff";

    int BonusValue = 0; // extra coins per offline hour

    std::string_view ClassName() const override { return CLASS_NAME; }
    void Reflect(engine::Reflector& r) override {
        BaseBuff::Reflect(r);
        r.Field("BonusValue", BonusValue);
    }
};

} // namespace game
