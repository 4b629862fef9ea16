/*
 * Builds the shop's tabs and sub-windows from a catalogue and keeps the coins, the open tab and
 * the preview vehicle in step. OnInit creates one pair per catalogue entry, all switched off;
 * OnShowed creates the preview stage and opens the first pair a frame later. From then on a tab
 * click goes through SetCurrentOpenedWindow, and both that and a changed active item end in
 * UpdatePreview. Purchases come back through OnItemBought. The stage lives outside the window's
 * hierarchy, so the shop has to destroy it itself.
 */
#include "game/ui/screens/Shop.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/services/ADsManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"

namespace game {

namespace {
// Far from every level, so that only the stage's own camera sees the vehicle.
const glm::vec3 PREVIEW_STAGE(1200.0f, 0.0f, 0.0f);
} // namespace

// Leaves out the preview, the catalogue, the built pairs and the open index. A copy that shared
// them would switch the other shop's sub-windows and destroy its stage.
Shop::Shop(const Shop& other)
    : StackedWindow<ParameterlessWindow>(other), _tabTemplate(other._tabTemplate),
      _previewTemplate(other._previewTemplate), coinsContainer(other.coinsContainer),
      coinsText(other.coinsText), tabsContainer(other.tabsContainer),
      _subWindowsContainer(other._subWindowsContainer), _closeButton(other._closeButton) {}

void Shop::Reflect(engine::Reflector& r) {
    r.Field("tabTemplate", _tabTemplate);
    r.Field("previewTemplate", _previewTemplate);
    r.Field("coinsContainer", coinsContainer);
    r.Field("coinsText", coinsText);
    r.Field("tabsContainer", tabsContainer);
    r.Field("subWindowsContainer", _subWindowsContainer);
    r.Field("closeButton", _closeButton);
}

// Returned by reference so that callers can assign it. While it is empty the catalogue's own shop
// is used; ShopButtonStateController makes the same choice.
std::shared_ptr<const ShopConfig>& Shop::ConfigOverride() {
    static std::shared_ptr<const ShopConfig> config;
    return config;
}

void Shop::WindowWithTab::SetState(bool on) const {
    if (TabItem* tab = _tab.get()) {
        tab->SetActiveState(on);
    }
    if (ShopSubWindow* window = _subWindow.get()) {
        window->gameObject().SetActive(on);
    }
}

// Null when the pair has no sub-window or the sub-window has no active offer; UpdatePreview hands
// that null on to the stage.
const Item* Shop::WindowWithTab::GetActiveItem() const {
    const ShopSubWindow* window = _subWindow.get();
    const ShopItem* offer = window ? window->GetActiveItem() : nullptr;
    return offer ? offer->item() : nullptr;
}

namespace {
void DestroyChildren(engine::GameObject* parent) {
    if (!parent) {
        return;
    }
    // The loop takes the first child until none is left, so it relies on DestroyImmediate
    // detaching the child at once. With a deferred destroy the count would not fall and the loop
    // would not end.
    while (parent->transform().childCount() > 0) {
        engine::DestroyImmediate(&parent->transform().GetChild(0)->gameObject());
    }
}
} // namespace

void Shop::OnInit() {
    engine::AnalyticsClient::Shared().AddDesignEvent("UI:Opened:Shop");
    // Removing before adding keeps a single subscription even if this runs more than once; the
    // close button and the sub-windows below follow the same pattern.
    OnAfterClose.Remove(this, &Shop::AfterClose);
    OnAfterClose.Add(this, &Shop::AfterClose);
    if (engine::Button* close = _closeButton.get()) {
        close->onClick.Remove(this, &Shop::CloseClicked);
        close->onClick.Add(this, &Shop::CloseClicked);
    }
    _config = ConfigOverride() ? ConfigOverride() : ItemCatalogue::Shop();
    // Whatever the template holds in the two containers is cleared before the catalogue's entries
    // are built, so the containers' children match _subWindows.
    DestroyChildren(_subWindowsContainer.get());
    DestroyChildren(tabsContainer.get());
    _subWindows.clear();
    if (!_config) {
        Log::Error("Shop: no shop catalogue");
        return;
    }
    for (int i = 0; i < _config->WindowsCount(); ++i) {
        const ShopWindowConfig& config = (*_config)[i];
        WindowWithTab pair;
        if (config.windowPref) {
            engine::GameObject* made =
                engine::Assets::Instantiate(*config.windowPref, _subWindowsContainer.get());
            if (ShopSubWindow* sub = made ? made->GetComponent<ShopSubWindow>() : nullptr) {
                sub->SetConfig(config);
                sub->FillView();
                // Subscribed after FillView, so changes announced while the view is being filled
                // do not reach the shop.
                sub->OnByedItem.Remove(this, &Shop::OnItemBought);
                sub->OnByedItem.Add(this, &Shop::OnItemBought);
                sub->OnChangeActiveItem.Remove(this, &Shop::UpdatePreview);
                sub->OnChangeActiveItem.Add(this, &Shop::UpdatePreview);
                pair._subWindow = engine::Ref<ShopSubWindow>(sub);
            }
        }
        if (_tabTemplate) {
            engine::GameObject* made =
                engine::Assets::Instantiate(*_tabTemplate, tabsContainer.get());
            if (TabItem* tab = made ? made->GetComponent<TabItem>() : nullptr) {
                tab->SetPictures(config.activeIcon, config.inactiveIcon);
                tab->SetTitle(config.title);
                // The index is captured by value and must equal the pair's place in _subWindows,
                // which holds because each pass of the loop adds exactly one pair.
                tab->OnClick.Add(static_cast<const void*>(this),
                                 [this, i] { SetCurrentOpenedWindow(i); });
                pair._tab = engine::Ref<TabItem>(tab);
            }
        }
        pair.SetState(false);
        // Added even when its window or tab could not be made. Skipping it would shift the later
        // pairs and make their tabs open the wrong sub-window; SetState and GetActiveItem accept
        // the empty references.
        _subWindows.push_back(pair);
    }
    SyncCoinsCounter();
}

void Shop::OnDestroy() {
    if (engine::Button* close = _closeButton.get()) {
        close->onClick.Remove(this, &Shop::CloseClicked);
    }
    // The stage has no parent, so destroying the window does not take it along.
    if (VehiclePreviewObject* stage = _vehiclePreview.get()) {
        engine::Destroy(&stage->gameObject());
    }
}

void Shop::SyncCoinsCounter() {
    const Save* save = Save::Active();
    if (engine::Text* text = coinsText.get()) {
        text->SetText(std::to_string(save ? save->Coins() : 0u));
    }
}

// All tabs spend the same coins, so a purchase in one refreshes the icons in the others as well.
void Shop::OnItemBought() {
    SyncCoinsCounter();
    for (const WindowWithTab& pair : _subWindows) {
        if (ShopSubWindow* sub = pair._subWindow.get()) {
            sub->UpdateIcons();
        }
    }
}

void Shop::SetCurrentOpenedWindow(int index) {
    // Choosing the open tab again does nothing, which is why OnShowed has to reset the index to -1
    // before index 0 can be applied anew. An empty shop also stops here, as 0 is then out of
    // range.
    if (index == _currentOpenedWindow || index < 0 || index >= int(_subWindows.size())) {
        return;
    }
    _currentOpenedWindow = index;
    for (int i = 0; i < int(_subWindows.size()); ++i) {
        _subWindows[std::size_t(i)].SetState(i == index);
    }
    UpdatePreview();
}

void Shop::UpdatePreview() {
    VehiclePreviewObject* stage = _vehiclePreview.get();
    // The index is -1 from OnShowed until the first tab opens, and must not be used on _subWindows
    // before then.
    if (!stage || _currentOpenedWindow < 0) {
        return;
    }
    stage->SetItem(_subWindows[std::size_t(_currentOpenedWindow)].GetActiveItem());
}

void Shop::OnShowed() {
    WindowsController* windows = gameObject().GetComponentInParent<WindowsController>();
    if (windows) {
        // The shop shows the coins in its own text, so the shared counter is hidden for as long as
        // the shop is up; OnHided shows it again.
        if (auto* counter = windows->GetWindow<CoinsCounterWindow>()) {
            counter->Hide();
        }
    }
    if (VehiclePreviewObject* old = _vehiclePreview.get()) {
        engine::DestroyImmediate(&old->gameObject());
    }
    _vehiclePreview = {};
    if (_previewTemplate) {
        // Made without a parent and with no rotation, since glm's quaternion constructor takes w
        // first.
        engine::GameObject* stage = engine::Assets::Instantiate(
            *_previewTemplate, nullptr, PREVIEW_STAGE, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        _vehiclePreview = engine::Ref<VehiclePreviewObject>(
            stage ? stage->GetComponent<VehiclePreviewObject>() : nullptr);
    }
    // If the shop was left on tab 2, this lets the coming call for tab 0 pass the guard, and that
    // call switches tab 2 off.
    _currentOpenedWindow = -1;
    SyncCoinsCounter();
    StartRoutine(OpenFirstLater());
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(MUSIC);
    }
}

engine::Routine Shop::OpenFirstLater() {
    co_await engine::NextFrame{};
    SetCurrentOpenedWindow(0);
}

void Shop::OnHided() {
    WindowsController* windows = gameObject().GetComponentInParent<WindowsController>();
    if (windows) {
        windows->ShowWindow<CoinsCounterWindow>();
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Stop(MUSIC);
    }
    ADsManager* ads = ADsManager::Instance();
    // An advertisement is shown on leaving only if one is available and may be shown now;
    // otherwise the shop just hides.
    if (ads && ads->HasInter() && ads->CanShowInter()) {
        ads->ShowInter("map");
    }
}

void Shop::CloseClicked() {
    // Looked up before Close, so that bringing back the main window does not depend on where the
    // shop stands in the hierarchy afterwards.
    WindowsController* windows = gameObject().GetComponentInParent<WindowsController>();
    Close();
    if (windows) {
        windows->ShowWindow<MainWindow>();
    }
}

void Shop::AfterClose(Window& window) {
    window.OnAfterClose.Remove(this, &Shop::AfterClose);
    if (VehiclePreviewObject* stage = _vehiclePreview.get()) {
        engine::Destroy(&stage->gameObject());
    }
    // Cleared along with the destroy, so OnDestroy does not ask for the same stage again.
    _vehiclePreview = {};
}

} // namespace game
