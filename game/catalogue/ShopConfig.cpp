/*
 * Keeps the item catalogues and the shop in one process-wide cache and searches them by id or
 * class. The ItemCatalogue getters go through LoadOnce, which tries each asset a single time and
 * hands out shared ownership. The searches build a flat list first and then scan it in order, so
 * the first match wins. The asset classes are registered by RegisterShopCatalogue.
 */
#include "game/catalogue/ShopConfig.h"

#include "engine/assets/Assets.h"
#include "game/util/Log.h"

#include <typeinfo>

namespace game {

namespace {
struct Loaded {
    std::shared_ptr<const ItemsSet> all, defaults;
    std::shared_ptr<const ShopConfig> shop;
    // The flags tell "not tried yet" from "tried and failed", since the pointer is null in both
    // cases.
    bool allTried = false, defaultsTried = false, shopTried = false;
};
Loaded& Catalogues() {
    static Loaded loaded;
    return loaded;
}
template <class T>
std::shared_ptr<const T> LoadOnce(std::shared_ptr<const T>& slot, bool& tried, const char* path) {
    if (!tried) {
        // Set before the load, so a load that throws counts as tried too: later calls return null
        // without another attempt or error line until Reset.
        tried = true;
        try {
            slot = engine::Assets::Load<T>(path);
        } catch (const std::exception& e) {
            Log::Error(std::string("The item catalogue ") + path +
                       " cannot be loaded: " + e.what());
        }
    }
    return slot;
}
} // namespace

std::shared_ptr<const ItemsSet> ItemCatalogue::AllItems() {
    Loaded& l = Catalogues();
    return LoadOnce(l.all, l.allTried, ItemsSet::ALL_ITEMS_PATH);
}
std::shared_ptr<const ItemsSet> ItemCatalogue::DefaultItems() {
    Loaded& l = Catalogues();
    return LoadOnce(l.defaults, l.defaultsTried, ItemsSet::DEFAULT_ITEMS_PATH);
}
std::shared_ptr<const ShopConfig> ItemCatalogue::Shop() {
    Loaded& l = Catalogues();
    return LoadOnce(l.shop, l.shopTried, ShopConfig::ASSET_PATH);
}
void ItemCatalogue::Reset() {
    // Clears the pointers and the tried flags together, so the next getter loads again. Callers
    // that still hold a shared pointer keep their old catalogue alive.
    Catalogues() = Loaded{};
}

void RegisterShopCatalogue() {
    engine::RegisterDataAsset<Item>("Item");
    engine::RegisterDataAsset<CarItem>("CarItem");
    engine::RegisterDataAsset<BikeItem>("BikeItem");
    engine::RegisterDataAsset<HoverItem>("HoverItem");
    engine::RegisterDataAsset<ShopConfig>("ShopConfig");
    engine::RegisterDataAsset<ItemsSet>("ItemsSet");
}

std::vector<const ShopItem*> ShopConfig::GetAllShopItems() const {
    std::vector<const ShopItem*> all;
    for (const ShopWindowConfig& window : _windows) {
        for (const ShopTabConfig& tab : window.tabs) {
            for (const ShopItem& offer : tab.itemsConfigs) {
                // The pointers lead into the config's own vectors, so they hold only while the
                // config lives and its lists are unchanged.
                all.push_back(&offer);
            }
        }
    }
    return all;
}

const ShopItem* ShopConfig::GetConfigFromID(std::int32_t id) const {
    for (const ShopItem* offer : GetAllShopItems()) {
        // An offer may have no item, so that is tested before the id is read.
        if (offer->item() && offer->item()->instanceId == id) {
            return offer;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<const Item>> ItemsSet::GetAllConfigs() const {
    std::vector<std::shared_ptr<const Item>> all;
    for (const engine::AssetRef<Item>& entry : Set) {
        // Empty references are dropped here, which is why the two searches below can dereference
        // each item without a test.
        if (entry) {
            all.push_back(entry.shared());
        }
    }
    return all;
}

std::vector<std::shared_ptr<const Item>>
ItemsSet::GetAllConfigsForType(std::type_index type) const {
    std::vector<std::shared_ptr<const Item>> found;
    for (const std::shared_ptr<const Item>& item : GetAllConfigs()) {
        // typeid on the dereferenced object gives its run-time class, so asking for Item does not
        // return a CarItem.
        if (std::type_index(typeid(*item)) == type) {
            found.push_back(item);
        }
    }
    return found;
}

std::shared_ptr<const Item> ItemsSet::GetConfigFromID(std::int32_t id) const {
    for (const std::shared_ptr<const Item>& item : GetAllConfigs()) {
        if (item->instanceId == id) {
            return item;
        }
    }
    return nullptr;
}

} // namespace game
