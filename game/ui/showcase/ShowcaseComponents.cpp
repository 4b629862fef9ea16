/*
 * Registers two showcase windows through RegisterWindow and the WindowsShowcase component directly
 * with the engine, each under a string equal to its class name.
 */
#include "game/ui/showcase/ShowcaseComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/ui/showcase/ShowcaseWindow.h"
#include "game/ui/showcase/WindowsShowcase.h"
#include "game/ui/windows/WindowTypes.h"

namespace game {

void RegisterShowcaseComponents() {
    RegisterWindow<ShowcaseMessageWindow>("ShowcaseMessageWindow");
    RegisterWindow<ShowcaseConfirmWindow>("ShowcaseConfirmWindow");
    engine::RegisterComponent<WindowsShowcase>("WindowsShowcase");
}

} // namespace game
