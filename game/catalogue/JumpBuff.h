#pragma once

#include "game/catalogue/BaseBuff.h"

namespace game {

// A level of the jump upgrade; bought, stored and shown.
class JumpBuff : public BaseBuff {
public:
    static constexpr std::string_view CLASS_NAME = "JumpBuff";

    float BonusPercent = 0.0f; // designer value of the jump level, in percent

    std::string_view ClassName() const override { return CLASS_NAME; }
    void Reflect(engine::Reflector& r) override {
        BaseBuff::Reflect(r);
        r.Field("BonusPercent", BonusPercent);
    }
};

} // namespace game
