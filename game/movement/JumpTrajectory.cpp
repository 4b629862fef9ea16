/*
 * Adapts a trampoline's stored jump to JumpArc, which does all the curve maths.
 */
#include "game/movement/JumpTrajectory.h"

#include "engine/core/Reflect.h"
#include "game/movement/JumpArc.h"

namespace game {

void JumpTrajectory::Reflect(engine::Reflector& r) {
    r.Field("height", height);
    r.Field("startPosition", startPosition);
    r.Field("finishPosition", finishPosition);
    r.Field("landFx", landFx);
}

glm::vec3 JumpTrajectory::GetLerpPoint(float t) const {
    return JumpArc{startPosition, finishPosition, height}.Point(t);
}

// Must build the arc from the same three values as GetLerpPoint, or the jump's time would no
// longer fit its path.
float JumpTrajectory::GetDistance() const {
    return JumpArc{startPosition, finishPosition, height}.Length();
}

} // namespace game
