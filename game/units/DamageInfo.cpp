/*
 * Fills in a hit record, here where Unit is a complete type and not just forward-declared.
 */
#include "game/units/DamageInfo.h"

#include "game/units/Unit.h"

namespace game {

DamageInfo::DamageInfo(Unit* shooter, float damage, bool breaking)
    : Shooter(shooter), Damage(damage), Breaking(breaking) {}

} // namespace game
