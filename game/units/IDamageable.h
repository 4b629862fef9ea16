#pragma once

#include "game/units/DamageInfo.h"

namespace game {

// Something a hit can hurt: units and dummies.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(const DamageInfo& info) = 0;
};

} // namespace game
