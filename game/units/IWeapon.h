#pragma once

#include "game/units/ShootResult.h"

namespace game {

// Something that fires on request.
class IWeapon {
public:
    virtual ~IWeapon() = default;
    virtual ShootResult Shoot() = 0;
};

} // namespace game
