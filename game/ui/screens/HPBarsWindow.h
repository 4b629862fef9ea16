#pragma once

#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The health bars above the units while a level is ridden. The session shows it when play
// starts and the level closes it at the finish; the bars themselves come with the heads-up
// work, so this first version shows nothing.
class HPBarsWindow : public StackedWindow<ParameterlessWindow> {};

} // namespace game
