#pragma once

#include "game/catalogue/BaseBuff.h"

namespace game {

// A level of the agent's top speed upgrade; bought, stored and shown.
class MaxSpeedBuff : public BaseBuff {
public:
    static constexpr std::string_view CLASS_NAME = "MaxSpeedBuff";

    float BonusValue = 0.0f; // designer value of the speed level

    std::string_view ClassName() const override { return CLASS_NAME; }
    void Reflect(engine::Reflector& r) override {
        BaseBuff::Reflect(r);
        r.Field("BonusValue", BonusValue);
    }
};

} // namespace game
