#pragma once

#include "game/catalogue/ShopConfig.h"
#include "game/persistence/Save.h"

#include <vector>

namespace engine {
class AnalyticsClient;
}

namespace game {

// How an offer's icon looks.
enum class IconShopState {
    Bougth = 0,              // owned, not active
    Unbought = 1,            // for sale and affordable
    UnboughtHaventMoney = 2, // for sale, too expensive
    Active = 3,              // owned and active
};

// The shop's rules, apart from its windows: the icon states, the pages of a sub-window, buying
// and activating, and when the shop button pulses.
class ShopRules {
public:
    static IconShopState StateOf(const ShopItem& offer, const Save& save);

    struct Pages {
        int rowsPerPage = 1;
        int pages = 0;
    };
    // The rows that fit a page of height `maskHeight` (at least one) and the pages that hold
    // `rows` rows of height `rowHeight` with `spacing` between them.
    static Pages Paginate(float maskHeight, float rowHeight, float spacing, int rows);

    // Buys the offer: the price is spent, the item owned and made active, and the sale reported.
    // False (nothing changes) when the item is owned already or the coins are too few.
    static bool Buy(Save& save, const ShopItem& offer, engine::AnalyticsClient& analytics);
    // Makes an owned item the active one of its kind; false when it is not owned.
    static bool Activate(Save& save, const ShopItem& offer);

    // The shop button pulses while some offer is not a default item, is not owned and costs no
    // more than the player's coins.
    static bool ShouldPulse(const ShopConfig& shop, const std::vector<Save::Item>& defaults,
                            const Save& save);
};

} // namespace game
