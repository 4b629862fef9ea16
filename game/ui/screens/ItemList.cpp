/*
 * Builds a row of shop icons from a config and links each icon to its offer. FillInItems creates
 * the icons and fills _container, which the other methods search in both directions: from offer to
 * icon in IconOf, from icon to offer when a click is passed on as OnItemClick.
 */
#include "game/ui/screens/ItemList.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/persistence/Save.h"
#include "game/util/Log.h"

#include <algorithm>

namespace game {

void ItemList::Reflect(engine::Reflector& r) {
    r.Field("itemIconPrefs", _itemIconPrefs);
    r.Field("itemsContainer", _itemsContainer);
}

void ItemList::OnDestroy() {
    for (auto& [offer, icon] : _container) {
        if (icon) {
            icon->OnClick.Remove(this, &ItemList::OnIconClicked);
        }
    }
}

void ItemList::FillInItems(const ShopTabConfig& config) {
    _config = &config;
    engine::GameObject* parent = _itemsContainer ? _itemsContainer.get() : &gameObject();
    while (parent->transform().childCount() > 0) {
        // The destruction has to be immediate: the loop ends only when childCount reaches zero.
        engine::DestroyImmediate(&parent->transform().GetChild(0)->gameObject());
    }
    _container.clear();
    for (const ShopItem& offer : config.itemsConfigs) {
        const Item* item = offer.item();
        if (!item || _itemIconPrefs.empty()) {
            continue;
        }
        // Grades outside the list use the nearest template: with three templates, grade -1 gives 0
        // and grade 5 gives 2. The emptiness check above keeps size() - 1 from wrapping around.
        const std::size_t grade = std::min<std::size_t>(std::size_t(std::max(0, item->_grade)),
                                                        _itemIconPrefs.size() - 1);
        const engine::AssetRef<engine::Template>& source = _itemIconPrefs[grade];
        if (!source) {
            continue;
        }
        engine::GameObject* made = engine::Assets::Instantiate(*source, parent);
        ItemIcon* icon = made ? made->GetComponent<ItemIcon>() : nullptr;
        if (!icon) {
            Log::Error("ItemList: the icon template " + source.path() + " has no ItemIcon");
            continue;
        }
        icon->SetPrice(offer.price);
        icon->SetPictures(offer.boughtIcon, offer.unboughtIcon);
        icon->OnClick.Remove(this, &ItemList::OnIconClicked);
        icon->OnClick.Add(this, &ItemList::OnIconClicked);
        // Stores the address of the config's own entry, so the config must outlive the row and its
        // entries must not move.
        _container.emplace_back(&offer, engine::Ref<ItemIcon>(icon));
    }
    if (const Save* save = Save::Active()) {
        UpdateStates(*save);
    }
}

void ItemList::UpdateStates(const Save& save) {
    for (auto& [offer, icon] : _container) {
        if (icon) {
            icon->SetState(ShopRules::StateOf(*offer, save));
        }
    }
}

// Matches by address, not by content: a copy of an offer finds no icon.
ItemIcon* ItemList::IconOf(const ShopItem& offer) const {
    for (const auto& [shown, icon] : _container) {
        if (shown == &offer) {
            return icon.get();
        }
    }
    return nullptr;
}

void ItemList::OnIconClicked(ItemIcon& icon) {
    for (const auto& [offer, shown] : _container) {
        if (shown.get() == &icon) {
            OnItemClick.Invoke(*offer);
            // Leaving at once keeps the loop off _container, which a listener may have rebuilt
            // through FillInItems.
            return;
        }
    }
}

} // namespace game
