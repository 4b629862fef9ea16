/*
 * Works out icon states, page counts and the pulse from the offers and the save; only Buy and
 * Activate change the save. An offer may have no item: it then counts as not owned and can be
 * neither bought nor activated. Coins equal to the price are enough throughout.
 */
#include "game/economy/ShopRules.h"

#include "engine/platform/AnalyticsClient.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace game {

IconShopState ShopRules::StateOf(const ShopItem& offer, const Save& save) {
    const Item* item = offer.item();
    const int id = item ? item->instanceId : -1;
    if (item && save.HaveItem(id)) {
        return save.IsUsedItem(id) ? IconShopState::Active : IconShopState::Bougth;
    }
    return std::int64_t(save.Coins()) < offer.price ? IconShopState::UnboughtHaventMoney
                                                    : IconShopState::Unbought;
}

// Each row counts together with its spacing. With a mask of 500, rows of 100 and a spacing of 20
// the step is 120, so 4 rows fit, and 9 rows need (9 + 4 - 1) / 4 = 3 pages.
ShopRules::Pages ShopRules::Paginate(float maskHeight, float rowHeight, float spacing, int rows) {
    const float step = rowHeight + spacing;
    Pages pages;
    // Guards the division by the step; all rows then share one page.
    if (step <= 0.0f) {
        pages.rowsPerPage = std::max(1, rows);
    } else {
        const float height = std::max(maskHeight, step);
        pages.rowsPerPage = std::max(1, int(std::floor(height / step)));
    }
    // Integer division rounded up; 0 rows give 0 pages.
    pages.pages = (std::max(0, rows) + pages.rowsPerPage - 1) / pages.rowsPerPage;
    return pages;
}

bool ShopRules::Buy(Save& save, const ShopItem& offer, engine::AnalyticsClient& analytics) {
    const Item* item = offer.item();
    // All the checks come before the first change, so a refusal leaves the save as it was.
    if (!item || save.HaveItem(item->instanceId) || std::int64_t(save.Coins()) < offer.price) {
        return false;
    }
    save.ChangeCoinsAmount(-offer.price);
    save.AddItem(offer.itemConfig.shared());
    save.UseItem(offer.itemConfig.shared());
    // The item's asset name, as the designers know it.
    const std::string name = std::filesystem::path(item->assetPath()).filename().string();
    // An item whose asset path yields no file name is reported by its id.
    analytics.AddResourceEvent(engine::ResourceFlow::Sink, "gold", float(offer.price), "shop",
                               name.empty() ? std::to_string(item->instanceId) : name);
    return true;
}

bool ShopRules::Activate(Save& save, const ShopItem& offer) {
    const Item* item = offer.item();
    if (!item || !save.HaveItem(item->instanceId)) {
        return false;
    }
    save.UseItem(offer.itemConfig.shared());
    return true;
}

bool ShopRules::ShouldPulse(const ShopConfig& shop, const std::vector<Save::Item>& defaults,
                            const Save& save) {
    for (const ShopItem* offer : shop.GetAllShopItems()) {
        const Item* item = offer->item();
        if (!item) {
            continue;
        }
        // Defaults are matched by id, and empty entries among them are passed over.
        const bool isDefault =
            std::any_of(defaults.begin(), defaults.end(), [&](const Save::Item& d) {
                return d && d->instanceId == item->instanceId;
            });
        if (!isDefault && !save.HaveItem(item->instanceId) &&
            std::int64_t(offer->price) <= std::int64_t(save.Coins())) {
            return true;
        }
    }
    return false;
}

} // namespace game
