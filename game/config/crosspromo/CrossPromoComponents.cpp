/*
 * Ties the video player and four cross-promotion component types to string names in the engine's
 * component registration, all in one call.
 */
#include "game/config/crosspromo/CrossPromoComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/platform/VideoPlayer.h"
#include "game/config/crosspromo/ConfigController.h"
#include "game/config/crosspromo/ExampleCrossPromoCall.h"
#include "game/config/crosspromo/VideoWindowMediator.h"
#include "game/config/crosspromo/VideoWindowView.h"

namespace game {

void RegisterCrossPromoComponents() {
    // The name is a literal separate from the type, so renaming a class leaves its registered name
    // as it was.
    engine::RegisterComponent<engine::VideoPlayer>("VideoPlayer");
    engine::RegisterComponent<ConfigController>("ConfigController");
    engine::RegisterComponent<VideoWindowMediator>("VideoWindowMediator");
    engine::RegisterComponent<VideoWindowView>("VideoWindowView");
    engine::RegisterComponent<ExampleCrossPromoCall>("ExampleCrossPromoCall");
}

} // namespace game
