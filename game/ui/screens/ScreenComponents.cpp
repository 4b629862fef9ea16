#include "game/ui/screens/ScreenComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/assets/DataAsset.h"
#include "game/services/DeviceServiceComponents.h"
#include "game/ui/screens/AimWindow.h"
#include "game/ui/screens/BossWindow.h"
#include "game/ui/screens/BulletsWindow.h"
#include "game/ui/screens/CheckBox.h"
#include "game/ui/screens/CoinCamera.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/ConfirmationWindow.h"
#include "game/ui/screens/CustomSlider.h"
#include "game/ui/screens/EconomyComponents.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/screens/GDPRWindow.h"
#include "game/ui/screens/HPBarsWindow.h"
#include "game/ui/screens/HealthBar.h"
#include "game/ui/screens/HoldControlWindow.h"
#include "game/ui/screens/InputCreator.h"
#include "game/ui/screens/InputManager.h"
#include "game/ui/screens/InputVisualizer.h"
#include "game/ui/screens/LandingForPlayWindow.h"
#include "game/ui/screens/LegalLinks.h"
#include "game/ui/screens/LevelIcon.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoadWindow.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/MapContainer.h"
#include "game/ui/screens/MapWindow.h"
#include "game/ui/screens/MenuWindow.h"
#include "game/ui/screens/MoveBarInUi.h"
#include "game/ui/screens/ProgressBarWithPercent.h"
#include "game/ui/screens/RepeatButtonWindow.h"
#include "game/ui/screens/RightToLeftContents.h"
#include "game/ui/screens/RoadInMap.h"
#include "game/ui/screens/ScreenCoin.h"
#include "game/ui/screens/ScreenCoins.h"
#include "game/ui/screens/SequenceInMap.h"
#include "game/ui/screens/ShapeBurst.h"
#include "game/ui/screens/ShapeBurstPart.h"
#include "game/ui/screens/SliderControl.h"
#include "game/ui/screens/SliderControlWindow.h"
#include "game/ui/screens/SliderHandle.h"
#include "game/ui/screens/SliderItem.h"
#include "game/ui/screens/StateButton.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/screens/TargetsWindow.h"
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
    // From the menu: the settings with their privacy window, the level map, a question.
    // The settings window carries the language chooser, so whoever builds the windows has it.
    RegisterDeviceServiceComponents();
    RegisterWindow<MenuWindow>("MenuWindow");
    RegisterWindow<GDPRWindow>("GDPRWindow");
    RegisterWindow<MapWindow>("MapWindow");
    RegisterWindow<ConfirmationWindow>("ConfirmationWindow");
    engine::RegisterComponent<CheckBox>("CheckBox");
    engine::RegisterComponent<ProgressBarWithPercent>("ProgressBarWithPercent");
    engine::RegisterComponent<MapContainer>("MapContainer");
    engine::RegisterComponent<SequenceInMap>("SequenceInMap");
    engine::RegisterComponent<RoadInMap>("RoadInMap");
    engine::RegisterComponent<LevelIcon>("LevelIcon");
    engine::RegisterDataAsset<LegalLinks>("LegalLinks");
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
    RegisterWindow<TargetsWindow>("TargetsWindow");
    // The finish shooting: the aim and the shots left.
    RegisterWindow<AimWindow>("AimWindow");
    RegisterWindow<BulletsWindow>("BulletsWindow");
    // The end of a level.
    RegisterWindow<WinWindow>("WinWindow");
    RegisterWindow<LoseWindow>("LoseWindow");
    RegisterWindow<RepeatButtonWindow>("RepeatButtonWindow");
    // Where the screen is touched.
    engine::RegisterComponent<InputCreator>("InputCreator");
    engine::RegisterComponent<InputManager>("InputManager");
    engine::RegisterComponent<InputVisualizer>("InputVisualizer");
    // What coins buy.
    RegisterEconomyComponents();
    // What the windows are made of: bars over units, the counter's coin, the flying coins, the
    // mirror for languages read right to left.
    engine::RegisterComponent<HealthBar>("HealthBar");
    engine::RegisterComponent<MoveBarInUi>("MoveBarInUi");
    engine::RegisterComponent<CoinCamera>("CoinCamera");
    engine::RegisterComponent<ScreenCoin>("ScreenCoin");
    engine::RegisterComponent<ScreenCoins>("ScreenCoins");
    engine::RegisterComponent<RightToLeftContents>("RightToLeftContents");
    // The agent's identifier shows its markers through the target-marker window.
    TargetsWindow::InstallMarkerHooks();
}

} // namespace game
