/*
 * Finds a VideoWindowMediator in the world at Start and has it show its panel; without one,
 * nothing happens.
 */
#include "game/crosspromo/ExampleCrossPromoCall.h"

#include "engine/core/World.h"
#include "game/crosspromo/VideoWindowMediator.h"

namespace game {

void ExampleCrossPromoCall::Start() {
    if (VideoWindowMediator* mediator = world().FindObjectOfType<VideoWindowMediator>()) {
        mediator->ShowVideo();
    }
}

} // namespace game
