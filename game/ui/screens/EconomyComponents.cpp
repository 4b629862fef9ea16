/*
 * Ties the classes of the economy screens to the string names they are registered under. Windows
 * go through RegisterWindow, while the parts and helpers go through engine::RegisterComponent. The
 * strings are separate from the C++ names, so renaming a class leaves its registered name as it
 * was, and whatever looks the type up by name depends on that string.
 */
#include "game/ui/screens/EconomyComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/catalogue/ShopConfig.h"
#include "game/ui/screens/BuffPresenter.h"
#include "game/ui/screens/ChestView.h"
#include "game/ui/screens/ChestsWindow.h"
#include "game/ui/screens/DailyDayView.h"
#include "game/ui/screens/DailyRewardWindow.h"
#include "game/ui/screens/EconomyShowcase.h"
#include "game/ui/screens/ItemIcon.h"
#include "game/ui/screens/ItemList.h"
#include "game/ui/screens/KeyCamera.h"
#include "game/ui/screens/KeyCounterWindow.h"
#include "game/ui/screens/OfflineBonusWindow.h"
#include "game/ui/screens/Shop.h"
#include "game/ui/screens/ShopButtonStateController.h"
#include "game/ui/screens/ShopConfirmationWindow.h"
#include "game/ui/screens/ShopSubWindow.h"
#include "game/ui/screens/TabItem.h"
#include "game/ui/screens/VehiclePreviewObject.h"
#include "game/ui/windows/WindowTypes.h"

namespace game {

void RegisterEconomyComponents() {
    RegisterShopCatalogue();
    // Each buff presenter is a type of its own, so a new one needs its own line here.
    engine::RegisterComponent<SpeedBuffPresenter>("SpeedBuffPresenter");
    engine::RegisterComponent<JumpBuffPresenter>("JumpBuffPresenter");
    engine::RegisterComponent<OfflineBuffPresenter>("OfflineBuffPresenter");
    engine::RegisterComponent<EarningBuffPresenter>("EarningBuffPresenter");
    RegisterWindow<ChestsWindow>("ChestsWindow");
    engine::RegisterComponent<ChestView>("ChestView");
    RegisterWindow<KeyCounterWindow>("KeyCounterWindow");
    engine::RegisterComponent<KeyCamera>("KeyCamera");
    RegisterWindow<Shop>("Shop");
    RegisterWindow<ShopConfirmationWindow>("ShopConfirmationWindow");
    engine::RegisterComponent<ShopSubWindow>("ShopSubWindow");
    engine::RegisterComponent<ItemList>("ItemList");
    engine::RegisterComponent<ItemIcon>("ItemIcon");
    engine::RegisterComponent<TabItem>("TabItem");
    engine::RegisterComponent<VehiclePreviewObject>("VehiclePreviewObject");
    engine::RegisterComponent<ShopButtonStateController>("ShopButtonStateController");
    RegisterWindow<DailyRewardWindow>("DailyRewardWindow");
    // DailyRewardWindow looks for this component on every cell it instantiates; a cell without it
    // leaves an empty slot in the calendar.
    engine::RegisterComponent<DailyDayView>("DailyDayView");
    RegisterWindow<OfflineBonusWindow>("OfflineBonusWindow");
    // A plain component that opens windows registered above. CoinsCounterWindow, which it also
    // shows, is not in this list.
    engine::RegisterComponent<EconomyShowcase>("EconomyShowcase");
}

} // namespace game
