/*
 * Binds the window system's support classes to the names that asset data uses for them; concrete
 * window classes go through RegisterWindow instead.
 */
#include "game/ui/windows/WindowComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/assets/DataAsset.h"
#include "game/ui/windows/BackgroundController.h"
#include "game/ui/windows/ClickHandlerMediator.h"
#include "game/ui/windows/WindowSet.h"
#include "game/ui/windows/WindowsController.h"

namespace game {

void RegisterWindowComponents() {
    // RegisterComponent alone adds nothing to WindowTypes, which FindTemplate consults when
    // matching window types.
    engine::RegisterComponent<WindowsController>("WindowsController");
    engine::RegisterComponent<BackgroundController>("BackgroundController");
    engine::RegisterComponent<ClickHandlerMediator>("ClickHandlerMediator");
    // A DataAsset rather than a Component, hence the different call.
    engine::RegisterDataAsset<WindowSet>("WindowSet");
}

} // namespace game
