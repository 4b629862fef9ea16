#include "game/ui/screens/ScreenComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/ui/screens/BossWindow.h"
#include "game/ui/screens/CoinCamera.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/screens/HPBarsWindow.h"
#include "game/ui/screens/HealthBar.h"
#include "game/ui/screens/LandingForPlayWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoadWindow.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/MoveBarInUi.h"
#include "game/ui/screens/RightToLeftContents.h"
#include "game/ui/screens/ScreenCoin.h"
#include "game/ui/screens/ScreenCoins.h"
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
    // While a level is ridden: the controls, the hint, the heads-up windows.
    RegisterWindow<StateChangeWindow>("StateChangeWindow");
    engine::RegisterComponent<StateButton>("StateButton");
    RegisterWindow<LandingForPlayWindow>("LandingForPlayWindow");
    RegisterWindow<FeverWindow>("FeverWindow");
    RegisterWindow<HPBarsWindow>("HPBarsWindow");
    RegisterWindow<LevelProgressBar>("LevelProgressBar");
    RegisterWindow<BossWindow>("BossWindow");
    RegisterWindow<TargetsWindow>("TargetsWindow");
    // The end of a level.
    RegisterWindow<WinWindow>("WinWindow");
    RegisterWindow<LoseWindow>("LoseWindow");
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
