#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/catalogue/ShopConfig.h"
#include "game/ui/screens/ItemList.h"

#include <vector>

namespace game {

// One sub-window of the shop: its rows of offers laid out in pages that fit its mask (arrows
// turn the pages), and what a tap on an offer does: an owned item becomes the active one, an
// affordable one is bought (after a confirmation where the designers ask for one).
class ShopSubWindow : public engine::Component {
public:
    engine::Event<> OnByedItem;
    engine::Event<> OnChangeActiveItem;

    void SetConfig(const ShopWindowConfig& config) { _config = &config; }
    void FillView();
    void UpdateIcons();
    // The offer clicked: activate, buy, or nothing.
    void OnItemClicked(const ShopItem& offer);
    void BuyItem(const ShopItem& offer);
    // The first offer, row by row, whose icon is active; null when none is.
    const ShopItem* GetActiveItem() const;

    int pageCount() const { return int(_tabsContainers.size()); }
    int currentPage() const { return _page; }
    void ShowPage(int page);
    const std::vector<engine::Ref<ItemList>>& itemsLists() const { return _itemsLists; }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void NextPage() { ShowPage(_page + 1); }
    void PreviousPage() { ShowPage(_page - 1); }

    bool _needConfirmation = false;
    engine::AssetRef<engine::Template> _itemListTemplate;
    engine::ObjectRef<engine::VerticalLayoutGroup> _tabsContainer; // the first page
    engine::ObjectRef<engine::RectTransform> _mask;
    engine::ObjectRef<engine::Button> _nextButton, _previousButton;

    const ShopWindowConfig* _config = nullptr;
    std::vector<engine::Ref<ItemList>> _itemsLists;
    std::vector<engine::Ref<engine::GameObject>> _tabsContainers; // the pages
    int _page = 0;
};

} // namespace game
