/*
 * Registers two windows and one plain component by name; the windows go through RegisterWindow,
 * while StateButton needs only the engine's component registration.
 */
#include "game/ui/screens/PlayWindowComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/screens/StateButton.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/windows/WindowTypes.h"

namespace game {

void RegisterPlayWindowComponents() {
    RegisterWindow<StateChangeWindow>("StateChangeWindow");
    RegisterWindow<FeverWindow>("FeverWindow");
    engine::RegisterComponent<StateButton>("StateButton");
}

} // namespace game
