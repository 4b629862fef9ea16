#include "game/ui/screens/ControlWindow.h"

#include "game/units/Unit.h"

namespace game {

void ControlWindow::SetAgent(Unit* agent) {
    _agent = agent;
}

} // namespace game
