/*
 * Ties each track component class to the text a template names it by, one call per type.
 */
#include "game/track/TrackComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/track/ChevronTexture.h"
#include "game/track/DisableColliderOnCollide.h"
#include "game/track/FireWorksTrigger.h"
#include "game/track/Nitro.h"
#include "game/track/PillarLight.h"
#include "game/track/RoadGenerator.h"
#include "game/track/RotateObject.h"
#include "game/track/TrampolineWithLeverArm.h"
#include "game/track/VerticalMoving.h"

namespace game {

void RegisterTrackComponents() {
    // The text is separate from the class name: renaming the class leaves templates working, while
    // changing the text breaks each template that still uses the old one. A new track component
    // needs its own call here.
    engine::RegisterComponent<RotateObject>("RotateObject");
    engine::RegisterComponent<VerticalMoving>("VerticalMoving");
    engine::RegisterComponent<PillarLight>("PillarLight");
    engine::RegisterComponent<DisableColliderOnCollide>("DisableColliderOnCollide");
    engine::RegisterComponent<FireWorksTrigger>("FireWorksTrigger");
    engine::RegisterComponent<RoadGenerator>("RoadGenerator");
    engine::RegisterComponent<Nitro>("Nitro");
    engine::RegisterComponent<ChevronTexture>("ChevronTexture");
    engine::RegisterComponent<TrampolineWithLeverArm>("TrampolineWithLeverArm");
}

} // namespace game
