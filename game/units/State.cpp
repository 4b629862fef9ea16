/*
 * Gives states empty default hooks, so a concrete state overrides what it needs, and reflects two
 * fields.
 */
#include "game/units/State.h"

namespace game {

void State::EnterState(Unit& /*owner*/) {}
void State::ExitState(Unit& /*owner*/) {}
void State::UpdateState(Unit& /*owner*/) {}

void State::Reflect(engine::Reflector& r) {
    r.Field("type", type);
    r.Field("icon", icon);
}

} // namespace game
