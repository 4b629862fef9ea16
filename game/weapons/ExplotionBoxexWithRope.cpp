/*
 * Passes the box's single break on to its trap; with no trap linked, only the common work of
 * BreakableTarget is done.
 */
#include "game/weapons/ExplotionBoxexWithRope.h"

#include "engine/core/Reflect.h"
#include "game/weapons/Trap.h"

namespace game {

void ExplotionBoxexWithRope::Reflect(engine::Reflector& r) {
    r.Field("trap", _trap);
}

void ExplotionBoxexWithRope::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void ExplotionBoxexWithRope::Break(const glm::vec3& /*point*/) {
    if (Trap* trap = _trap.get()) {
        trap->Diffuse();
    }
}

} // namespace game
