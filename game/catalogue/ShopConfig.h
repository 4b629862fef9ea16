#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Template.h"
#include "game/catalogue/BaseConf.h"
#include "game/catalogue/Item.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace game {

// One offer of the shop: an item for a price, with the pictures of its icon.
struct ShopItem {
    std::int32_t price = 0;   // coins
    std::string boughtIcon;   // picture of the owned and active states; "" for none
    std::string unboughtIcon; // picture of the for-sale states
    engine::AssetRef<Item> itemConfig;

    void Reflect(engine::Reflector& r) {
        r.Field("price", price);
        r.Field("boughtIcon", boughtIcon);
        r.Field("unboughtIcon", unboughtIcon);
        r.Field("itemConfig", itemConfig);
    }
    const Item* item() const { return itemConfig.get(); }
};

// One row of offers.
struct ShopTabConfig {
    std::vector<ShopItem> itemsConfigs;

    void Reflect(engine::Reflector& r) { r.Field("itemsConfigs", itemsConfigs); }
    int ItemCount() const { return int(itemsConfigs.size()); }
    const ShopItem& operator[](int index) const { return itemsConfigs.at(std::size_t(index)); }
};

// One sub-window of the shop, reached by its tab.
struct ShopWindowConfig {
    std::string activeIcon, inactiveIcon;          // the tab's pictures
    std::string title;                             // the tab's term
    engine::AssetRef<engine::Template> windowPref; // the sub-window template (ShopSubWindow)
    std::vector<ShopTabConfig> tabs;

    void Reflect(engine::Reflector& r) {
        r.Field("activeIcon", activeIcon);
        r.Field("inactiveIcon", inactiveIcon);
        r.Field("title", title);
        r.Field("windowPref", windowPref);
        r.Field("tabs", tabs);
    }
    int TabsCount() const { return int(tabs.size()); }
    const ShopTabConfig& operator[](int index) const { return tabs.at(std::size_t(index)); }
    const std::vector<ShopTabConfig>& GetAllTabsConfig() const { return tabs; }
};

// The whole shop: its sub-windows, in tab order. Designer data at "Data/Shop/ShopConfig".
class ShopConfig : public engine::DataAsset {
public:
    static constexpr const char* ASSET_PATH = "Data/Shop/ShopConfig";

    std::vector<ShopWindowConfig> _windows;

    void Reflect(engine::Reflector& r) override { r.Field("windows", _windows); }

    int WindowsCount() const { return int(_windows.size()); }
    const ShopWindowConfig& operator[](int index) const { return _windows.at(std::size_t(index)); }
    const std::vector<ShopWindowConfig>& GetAllWindows() const { return _windows; }
    // Every offer of every row of every sub-window, in that order.
    std::vector<const ShopItem*> GetAllShopItems() const;
    // The first offer whose item has the id, or null.
    const ShopItem* GetConfigFromID(std::int32_t id) const;
};

// A catalogue of items (all items, the default items), by asset path.
class ItemsSet : public engine::DataAsset {
public:
    static constexpr const char* ALL_ITEMS_PATH = "Data/Shop/AllItems";
    static constexpr const char* DEFAULT_ITEMS_PATH = "Data/Shop/DefaultItems";

    std::vector<engine::AssetRef<Item>> Set;

    void Reflect(engine::Reflector& r) override { r.Field("Set", Set); }

    std::vector<std::shared_ptr<const Item>> GetAllConfigs() const;
    // The entries whose own class is exactly the type, in order.
    std::vector<std::shared_ptr<const Item>> GetAllConfigsForType(std::type_index type) const;
    std::shared_ptr<const Item> GetConfigFromID(std::int32_t id) const; // null when missing
    bool HasID(std::int32_t id) const { return GetConfigFromID(id) != nullptr; }
};

// The game's item catalogues and shop, loaded from their assets on first use and kept for the
// run; null, with an error line naming the asset, when one cannot be loaded.
class ItemCatalogue {
public:
    static std::shared_ptr<const ItemsSet> AllItems();
    static std::shared_ptr<const ItemsSet> DefaultItems();
    static std::shared_ptr<const ShopConfig> Shop();
    static void Reset(); // forget them (tests, a new asset root)
};

// Makes the items, the offers' catalogue and the item sets loadable by their "$type".
void RegisterShopCatalogue();

} // namespace game
