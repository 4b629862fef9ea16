#include "game/ui/screens/ScreenComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/ui/screens/AimWindow.h"
#include "game/ui/screens/BossWindow.h"
#include "game/ui/screens/BulletsWindow.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/CustomSlider.h"
#include "game/ui/screens/EconomyComponents.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/screens/HPBarsWindow.h"
#include "game/ui/screens/HoldControlWindow.h"
#include "game/ui/screens/InputCreator.h"
#include "game/ui/screens/InputManager.h"
#include "game/ui/screens/InputVisualizer.h"
#include "game/ui/screens/LandingForPlayWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoadWindow.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/ShapeBurst.h"
#include "game/ui/screens/ShapeBurstPart.h"
#include "game/ui/screens/SliderControl.h"
#include "game/ui/screens/SliderControlWindow.h"
#include "game/ui/screens/SliderHandle.h"
#include "game/ui/screens/SliderItem.h"
#include "game/ui/screens/StateButton.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/screens/WaitingWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/ui/windows/WindowTypes.h"

namespace game {

void RegisterScreenComponents() {
    // Around a level: the start's loading bar, the fade between levels, the menu.
    RegisterWindow<LoadWindow>("LoadWindow");
    RegisterWindow<WaitingWindow>("WaitingWindow");
    RegisterWindow<MainWindow>("MainWindow");
    RegisterWindow<CoinsCounterWindow>("CoinsCounterWindow");
    // While a level is ridden: the controls, the hint, the heads-up windows.
    RegisterWindow<StateChangeWindow>("StateChangeWindow");
    engine::RegisterComponent<StateButton>("StateButton");
    RegisterWindow<SliderControlWindow>("SliderControlWindow");
    engine::RegisterComponent<SliderControl>("SliderControl");
    engine::RegisterComponent<SliderItem>("SliderItem");
    engine::RegisterComponent<SliderHandle>("SliderHandle");
    engine::RegisterComponent<CustomSlider>("CustomSlider");
    RegisterWindow<HoldControlWindow>("HoldControlWindow");
    engine::RegisterComponent<ShapeBurst>("ShapeBurst");
    engine::RegisterComponent<ShapeBurstPart>("ShapeBurstPart");
    RegisterWindow<LandingForPlayWindow>("LandingForPlayWindow");
    RegisterWindow<FeverWindow>("FeverWindow");
    RegisterWindow<HPBarsWindow>("HPBarsWindow");
    RegisterWindow<LevelProgressBar>("LevelProgressBar");
    RegisterWindow<BossWindow>("BossWindow");
    // The finish shooting: the aim and the shots left.
    RegisterWindow<AimWindow>("AimWindow");
    RegisterWindow<BulletsWindow>("BulletsWindow");
    // The end of a level.
    RegisterWindow<WinWindow>("WinWindow");
    RegisterWindow<LoseWindow>("LoseWindow");
    // Where the screen is touched.
    engine::RegisterComponent<InputCreator>("InputCreator");
    engine::RegisterComponent<InputManager>("InputManager");
    engine::RegisterComponent<InputVisualizer>("InputVisualizer");
    // What coins buy.
    RegisterEconomyComponents();
}

} // namespace game
