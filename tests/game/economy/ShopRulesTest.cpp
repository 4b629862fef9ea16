/*
 * Checks rows per page and page count over a table of mask, row, spacing and row numbers.
 */
#include "game/economy/ShopRules.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ShopRulesTest, PagesHoldTheRowsThatFitTheMask) {
    struct Case {
        float mask, row, spacing;
        int rows, perPage, pages;
    };
    // Two rows need 110 + 5 + 110 = 225 of 230, so five rows take three pages; zero sizes put all
    // four rows on one.
    for (const Case& c : std::vector<Case>{{230, 110, 5, 5, 2, 3},
                                           {100, 110, 10, 3, 1, 3},
                                           {500, 110, 10, 3, 4, 1},
                                           {230, 110, 5, 0, 2, 0},
                                           {0, 0, 0, 4, 4, 1}}) {
        const ShopRules::Pages pages = ShopRules::Paginate(c.mask, c.row, c.spacing, c.rows);
        EXPECT_EQ(pages.rowsPerPage, c.perPage) << c.mask << " / " << c.row;
        EXPECT_EQ(pages.pages, c.pages) << c.mask << " / " << c.row;
    }
}

} // namespace
} // namespace game
