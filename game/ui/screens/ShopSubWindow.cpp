/*
 * Lays the offers of a shop section out as pages of rows and carries out what a tap on an offer
 * asks for. FillView needs SetConfig to have run first; it builds the pages and rows, subscribes
 * to them and ends in ShowPage, which the arrows also use. A tap goes through OnItemClicked either
 * to activation or to BuyItem, directly or by way of the confirmation window. Both outcomes change
 * the save, refresh the icons and only then raise OnChangeActiveItem, because GetActiveItem reads
 * the icons and not the save.
 */
#include "game/ui/screens/ShopSubWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/persistence/Save.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/ShopConfirmationWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"

#include <cmath>

namespace game {

namespace {
// The height a template's root rectangle is written with (its last layer's "sizeDelta").
float RootHeight(const engine::Template& source) {
    if (source.nodes().empty()) {
        return 0.0f;
    }
    // Later layers override earlier ones: heights of 100 and then 120 give 120, and a layer
    // without a usable "sizeDelta" leaves the height found so far.
    float height = 0.0f;
    for (const auto& part : source.nodes().front().components) {
        if (part.type != "RectTransform") {
            continue;
        }
        for (const auto& layer : part.layers) {
            const auto size = layer.fields.find("sizeDelta");
            if (size != layer.fields.end() && size->is_array() && size->size() >= 2 &&
                (*size)[1].is_number()) {
                height = (*size)[1].get<float>();
            }
        }
    }
    return height;
}
} // namespace

void ShopSubWindow::Reflect(engine::Reflector& r) {
    r.Field("needConfirmation", _needConfirmation);
    r.Field("itemListTemplate", _itemListTemplate);
    r.Field("tabsContainer", _tabsContainer);
    r.Field("mask", _mask);
    r.Field("nextButton", _nextButton);
    r.Field("previousButton", _previousButton);
}

void ShopSubWindow::OnDestroy() {
    // The rows and buttons are objects of their own, so their events must not keep a pointer to
    // this window. Any of them may already be gone, hence the checks.
    for (const engine::Ref<ItemList>& list : _itemsLists) {
        if (list) {
            list->OnItemClick.Remove(this, &ShopSubWindow::OnItemClicked);
        }
    }
    if (engine::Button* next = _nextButton.get()) {
        next->onClick.Remove(this, &ShopSubWindow::NextPage);
    }
    if (engine::Button* previous = _previousButton.get()) {
        previous->onClick.Remove(this, &ShopSubWindow::PreviousPage);
    }
}

void ShopSubWindow::FillView() {
    engine::VerticalLayoutGroup* firstPage = _tabsContainer.get();
    if (!_config || !firstPage || !_itemListTemplate) {
        Log::Error("ShopSubWindow: no config, page or row template to fill");
        return;
    }
    // Without a mask the height passed to the pagination is 0.
    const float maskHeight = _mask ? _mask->rect().height : 0.0f;
    const float rowHeight = RootHeight(*_itemListTemplate);
    const ShopRules::Pages layout =
        ShopRules::Paginate(maskHeight, rowHeight, firstPage->spacing, _config->TabsCount());
    Log::Info("PAGE COUNT " + std::to_string(layout.pages) + "   " +
              std::to_string(_config->TabsCount()) + "  " + std::to_string(layout.rowsPerPage) +
              " " + std::to_string(std::max(maskHeight, rowHeight + firstPage->spacing)));

    _tabsContainers.clear();
    _tabsContainers.emplace_back(&firstPage->gameObject());
    engine::GameObject* parent =
        firstPage->transform().parent() ? &firstPage->transform().parent()->gameObject() : nullptr;
    // The existing container serves as page 0, so copies start at 1. They are made before the loop
    // below adds rows, so those rows are not cloned into the other pages.
    for (int p = 1; p < layout.pages; ++p) {
        engine::GameObject* copy = world().Instantiate(firstPage->gameObject(), parent);
        _tabsContainers.emplace_back(copy);
    }
    _itemsLists.clear();
    for (int i = 0; i < _config->TabsCount(); ++i) {
        // Integer division picks the page: with 3 rows a page, tabs 0 to 2 go to page 0 and tab 3
        // opens page 1.
        engine::GameObject* page = _tabsContainers[std::size_t(i / layout.rowsPerPage)].get();
        engine::GameObject* made = engine::Assets::Instantiate(*_itemListTemplate, page);
        ItemList* list = made ? made->GetComponent<ItemList>() : nullptr;
        // A skipped row leaves _itemsLists shorter than the config, so an index in it need not be
        // the tab's index.
        if (!list) {
            continue;
        }
        list->FillInItems((*_config)[i]);
        list->OnItemClick.Remove(this, &ShopSubWindow::OnItemClicked);
        list->OnItemClick.Add(this, &ShopSubWindow::OnItemClicked);
        _itemsLists.emplace_back(list);
    }
    if (engine::Button* next = _nextButton.get()) {
        // Removing before adding keeps one subscription however often the view is filled; with
        // two, a single press would turn two pages.
        next->onClick.Remove(this, &ShopSubWindow::NextPage);
        next->onClick.Add(this, &ShopSubWindow::NextPage);
    }
    if (engine::Button* previous = _previousButton.get()) {
        previous->onClick.Remove(this, &ShopSubWindow::PreviousPage);
        previous->onClick.Add(this, &ShopSubWindow::PreviousPage);
    }
    ShowPage(0);
}

void ShopSubWindow::ShowPage(int page) {
    const int count = pageCount();
    // Also keeps the clamp below valid, since its upper bound would be -1 with no pages.
    if (count == 0) {
        return;
    }
    // The arrows pass the neighbouring page unchecked: with 3 pages, a request for page 3 stays on
    // page 2.
    _page = std::clamp(page, 0, count - 1);
    for (int p = 0; p < count; ++p) {
        if (engine::GameObject* o = _tabsContainers[std::size_t(p)].get()) {
            o->SetActive(p == _page);
        }
    }
    if (engine::Button* next = _nextButton.get()) {
        // Of 3 pages, the first shows only the next arrow, the middle one both and the last only
        // the previous; a single page shows neither.
        next->gameObject().SetActive(_page + 1 < count);
    }
    if (engine::Button* previous = _previousButton.get()) {
        previous->gameObject().SetActive(_page > 0);
    }
}

void ShopSubWindow::UpdateIcons() {
    if (const Save* save = Save::Active()) {
        for (const engine::Ref<ItemList>& list : _itemsLists) {
            if (list) {
                list->UpdateStates(*save);
            }
        }
    }
}

void ShopSubWindow::OnItemClicked(const ShopItem& offer) {
    Save* save = Save::Active();
    const Item* item = offer.item();
    if (!save || !item) {
        return;
    }
    // Ownership is tested before the price, so switching to an owned item never depends on the
    // balance.
    if (save->HaveItem(item->instanceId)) {
        ShopRules::Activate(*save, offer);
        // The icons first: the preview finds the active item by its icon.
        UpdateIcons();
        OnChangeActiveItem.Invoke();
        return;
    }
    // An exact balance is enough: 100 coins pass for a price of 100.
    if (std::int64_t(save->Coins()) < offer.price) {
        return;
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play("Click");
    }
    WindowsController* windows = gameObject().GetComponentInParent<WindowsController>();
    if (_needConfirmation && windows) {
        if (auto* confirm = windows->ShowWindow<ShopConfirmationWindow>()) {
            confirm->SetItem(offer);
            // The confirmation may outlast this window, so the listener holds a Ref and does
            // nothing once the window is gone.
            engine::Ref<ShopSubWindow> self(this);
            confirm->OnBuyButtonClick.Add(static_cast<const void*>(this),
                                          [self](const ShopItem& bought) {
                                              if (ShopSubWindow* window = self.get()) {
                                                  window->BuyItem(bought);
                                              }
                                          });
            // Nothing is bought yet; BuyItem runs only if the player confirms.
            return;
        }
    }
    // Reached when no confirmation is wanted, and also when there is no window manager or it gave
    // no window.
    BuyItem(offer);
}

void ShopSubWindow::BuyItem(const ShopItem& offer) {
    // The active save is fetched again because a confirmed purchase arrives long after the tap.
    Save* save = Save::Active();
    if (!save) {
        return;
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play("Coin");
    }
    // A refused purchase ends here: no icon changes and neither event is raised.
    if (!ShopRules::Buy(*save, offer, engine::AnalyticsClient::Shared())) {
        return;
    }
    UpdateIcons(); // before the preview looks for the active icon
    OnChangeActiveItem.Invoke();
    for (const engine::Ref<ItemList>& list : _itemsLists) {
        if (ItemIcon* icon = list ? list->IconOf(offer) : nullptr) {
            icon->PlayBuyVFX();
            // The effect plays on the first row that has an icon for the offer, and only there.
            break;
        }
    }
    OnByedItem.Invoke();
}

// The answer is as fresh as the last icon update, so call UpdateIcons after changing the save and
// before asking.
const ShopItem* ShopSubWindow::GetActiveItem() const {
    for (const engine::Ref<ItemList>& list : _itemsLists) {
        if (!list) {
            continue;
        }
        for (const auto& [offer, icon] : list->container()) {
            if (icon && icon->state() == IconShopState::Active) {
                return offer;
            }
        }
    }
    return nullptr;
}

} // namespace game
