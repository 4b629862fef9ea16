/*
 * Ties each cross-promotion component type to the string by which content names it. The engine's
 * VideoPlayer is among them because VideoWindowView plays through one. Changing a string here cuts
 * off content that still uses the old one.
 */
#include "game/crosspromo/CrossPromoComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/platform/VideoPlayer.h"
#include "game/crosspromo/ConfigController.h"
#include "game/crosspromo/ExampleCrossPromoCall.h"
#include "game/crosspromo/VideoWindowMediator.h"
#include "game/crosspromo/VideoWindowView.h"

namespace game {

void RegisterCrossPromoComponents() {
    engine::RegisterComponent<engine::VideoPlayer>("VideoPlayer");
    engine::RegisterComponent<ConfigController>("ConfigController");
    engine::RegisterComponent<VideoWindowMediator>("VideoWindowMediator");
    engine::RegisterComponent<VideoWindowView>("VideoWindowView");
    engine::RegisterComponent<ExampleCrossPromoCall>("ExampleCrossPromoCall");
}

} // namespace game
