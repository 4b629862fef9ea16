/*
 * Checks how the batcher groups UI items into draw calls without changing the picture. Small
 * helpers build items that differ in geometry or draw state, and Describe turns a plan into a
 * short string, so that a table can state the exact batches expected. Pixel bounds are tested by
 * themselves, because the random test then relies on them to decide which pairs of items must stay
 * in order. No graphics device is involved: the tests look only at the plan.
 */
#include "engine/ui/UiBatcher.h"
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The framebuffer size given to the planner. The grid at the end of the random test counts on it:
// 40 columns and 30 rows of ten-pixel cells fill it exactly.
constexpr int WIDTH = 400;
constexpr int HEIGHT = 300;

// Two small font atlases: items tell them apart by address.
const GlyphAtlas FIRST_ATLAS(16, 16, 16);
const GlyphAtlas SECOND_ATLAS(16, 16, 16);
const GlyphAtlas* const ATLAS = &FIRST_ATLAS;
const GlyphAtlas* const OTHER_ATLAS = &SECOND_ATLAS;

// A quad over x0..x1, y0..y1 screen pixels, white and straight-alpha.
UiDrawItem Quad(float x0, float y0, float x1, float y1) {
    UiDrawItem item;
    const Color white(1, 1, 1, 1);
    item.vertices = {{{x0, y0}, {0, 0}, white},
                     {{x1, y0}, {1, 0}, white},
                     {{x1, y1}, {1, 1}, white},
                     {{x0, y1}, {0, 1}, white}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. The valid indices are 0 to 3,
    // which the out-of-range test relies on.
    item.indices = {0, 1, 2, 0, 2, 3};
    return item;
}
UiDrawItem Label(float x0, float y0, float x1, float y1, const GlyphAtlas* atlas = ATLAS) {
    // The geometry is that of a plain quad, so a label and a quad at the same place differ in draw
    // state alone.
    UiDrawItem item = Quad(x0, y0, x1, y1);
    item.textureKind = UiTextureKind::FontAtlas;
    item.atlas = atlas;
    return item;
}
UiDrawItem Picture(float x0, float y0, float x1, float y1, const std::string& name) {
    UiDrawItem item = Quad(x0, y0, x1, y1);
    item.textureKind = UiTextureKind::Sprite;
    item.texture = name;
    return item;
}
// The clip rectangle is given as two corners, like the quads, and not as a corner and a size. The
// item is taken by value, so the helpers can be nested.
UiDrawItem Clipped(UiDrawItem item, glm::vec4 clip) {
    item.clipped = true;
    item.clipRect = clip;
    return item;
}
UiDrawItem Additive(UiDrawItem item) {
    item.additive = true;
    return item;
}
// It has no vertices and still gets its place in the plan, whereas a default item without geometry
// is left out.
UiDrawItem Models() {
    UiDrawItem item;
    item.kind = UiItemKind::Models;
    return item;
}

// The plan as text: each batch in brackets ("[0 2]"), a Models item in braces ("{3}").
std::string Describe(const UiBatchPlan& plan) {
    std::string text;
    for (const UiBatch& batch : plan.batches) {
        text += batch.models ? "{" : "[";
        // A batch is a range of positions in plan.order, and the entries there are indices into
        // the item list; the text shows those indices.
        for (std::size_t k = batch.first; k < batch.first + batch.count; ++k) {
            text.append(k == batch.first ? "" : " ").append(std::to_string(plan.order[k]));
        }
        text += batch.models ? "}" : "]";
    }
    return text;
}

// One row of the table: the items in list order and the text Describe must give for their plan
// with merging on.
struct PlanCase {
    const char* what;
    std::vector<UiDrawItem> items;
    const char* merged;
};

// The strings fix one exact order, even where another would give the same picture. In the additive
// case items 0, 2 and 4 have nothing beneath them, while 1 lies over 0 and 3 over 2. The plain
// quads 0 and 2 go first; 4 comes last of its depth, so the additive items 1 and 3 can join it,
// which gives "[0 2][4 1 3]".
TEST(UiBatcher, PlansBatchesThatKeepThePicture) {
    const PlanCase cases[] = {
        {"overlapping items keep their order whatever their states",
         {Quad(0, 0, 10, 10), Label(5, 5, 15, 15), Quad(8, 8, 20, 20)},
         "[0][1][2]"},
        {"labels over their buttons: buttons in one call, labels in the next",
         {Quad(0, 0, 10, 10), Label(1, 1, 9, 9), Quad(20, 0, 30, 10), Label(21, 1, 29, 9),
          Quad(40, 0, 50, 10), Label(41, 1, 49, 9)},
         "[0 2 4][1 3 5]"},
        {"apart, same states merge across a different one",
         {Quad(0, 0, 10, 10), Label(20, 0, 30, 10), Quad(40, 0, 50, 10)},
         "[0 2][1]"},
        {"a panel under everything, then buttons, then labels",
         {Quad(0, 0, 100, 100), Quad(10, 10, 20, 20), Label(11, 11, 19, 19), Quad(30, 10, 40, 20),
          Label(31, 11, 39, 19)},
         "[0 1 3][2 4]"},
        {"the state a depth ends with leads the next depth",
         {Label(0, 0, 10, 10), Quad(20, 0, 30, 10), Label(0, 0, 10, 10), Quad(20, 0, 30, 10)},
         "[0][1 3][2]"},
        {"different pictures, or atlases, are different states",
         {Picture(0, 0, 10, 10, "A"), Picture(20, 0, 30, 10, "B"), Picture(40, 0, 50, 10, "A"),
          Label(60, 0, 70, 10), Label(80, 0, 90, 10, OTHER_ATLAS), Label(100, 0, 110, 10)},
         "[0 2][1][3 5][4]"},
        {"a clip rectangle separates states",
         {Clipped(Quad(0, 0, 10, 10), {0, 0, 50, 50}), Quad(60, 0, 70, 10),
          Clipped(Quad(20, 0, 30, 10), {0, 0, 60, 60}),
          Clipped(Quad(40, 0, 45, 10), {0, 0, 50, 50})},
         "[0 3][1][2]"},
        {"clip rectangles with the same scissor in whole pixels share it",
         {Clipped(Quad(0, 0, 10, 10), {0.2f, 0.1f, 49.3f, 49.9f}),
          Clipped(Quad(20, 0, 30, 10), {0.7f, 0.0f, 49.8f, 49.1f})},
         "[0 1]"},
        {"a clip rectangle keeps items apart that overlap only outside it",
         {Clipped(Quad(0, 0, 20, 10), {0, 0, 10, 10}), Label(10, 0, 20, 10), Label(30, 0, 40, 10)},
         "[0][1 2]"},
        {"a models item is a barrier nothing moves across",
         {Quad(0, 0, 10, 10), Label(20, 0, 30, 10), Models(), Quad(40, 0, 50, 10),
          Label(60, 0, 70, 10)},
         "[0][1]{2}[3][4]"},
        {"edges touching on a pixel boundary do not overlap",
         {Quad(0, 0, 10, 10), Label(10, 0, 20, 10), Quad(20, 0, 30, 10)},
         "[0 2][1]"},
        {"edges touching on pixel centres do",
         {Quad(0, 0, 10.5f, 10), Label(10.5f, 0, 20.5f, 10), Quad(20.5f, 0, 30, 10)},
         "[0][1][2]"},
        {"additive items merge with additive ones only, and keep their place over others",
         {Quad(0, 0, 10, 10), Additive(Quad(0, 0, 10, 10)), Quad(20, 0, 30, 10),
          Additive(Quad(20, 0, 30, 10)), Additive(Quad(40, 0, 50, 10))},
         "[0 2][4 1 3]"},
        {"items that draw nothing are left out",
         {Quad(0, 0, 10, 10), UiDrawItem{}, Clipped(Quad(0, 0, 10, 10), {5, 5, 5, 20}),
          Clipped(Quad(0, 0, 10, 10), {std::nanf(""), 0, 10, 10}), Quad(20, 0, 30, 10)},
         "[0 4]"},
        {"a vertex that is not a number reaches everywhere",
         {Quad(0, 0, 10, 10), Label(std::nanf(""), 200, 210, 210), Quad(20, 0, 30, 10)},
         "[0][1][2]"},
        {"items off the framebuffer overlap nothing on it",
         {Quad(-50, 0, -10, 10), Label(0, 0, 10, 10), Quad(-45, 0, -15, 10)},
         "[0 2][1]"},
    };
    // One batcher plans all the cases in turn, so anything carried over from one plan to the next
    // would show up as a wrong string.
    UiBatcher batcher;
    for (const PlanCase& c : cases) {
        EXPECT_EQ(Describe(batcher.Plan(c.items, WIDTH, HEIGHT)), c.merged) << c.what;
    }
}

TEST(UiBatcher, UnmergedDrawsEachItemInTheListsOrder) {
    UiDrawItem outOfRange = Quad(0, 0, 10, 10);
    // The first three vertices would still make a whole triangle, but one bad index drops the
    // entire item, with merging on or off.
    outOfRange.indices.back() = 4; // past its four vertices
    const std::vector<UiDrawItem> items = {Quad(0, 0, 10, 10), Label(20, 0, 30, 10), outOfRange,
                                           Models(), Quad(40, 0, 50, 10)};
    UiBatcher batcher;
    EXPECT_EQ(Describe(batcher.Plan(items, WIDTH, HEIGHT, false)), "[0][1]{3}[4]");
    // Merging changes nothing here: items 0 and 1 differ in state, and the models item 3 keeps
    // quad 4 from joining quad 0.
    EXPECT_EQ(Describe(batcher.Plan(items, WIDTH, HEIGHT)), "[0][1]{3}[4]");
}

TEST(UiBatcher, PixelBoundsAreThePixelCentresAnItemCanCover) {
    struct Case {
        const char* what;
        UiDrawItem item;
        UiPixelRect bounds;
    };
    const Case cases[] = {
        {"whole pixels", Quad(0, 0, 10, 20), {0, 0, 10, 20}},
        {"a centre on the edge counts", Quad(0.5f, 0, 10.5f, 1), {0, 0, 11, 1}},
        {"a centre just past the edge counts (rounding)", Quad(0.52f, 0, 10.48f, 1), {0, 0, 11, 1}},
        {"no centre inside: nothing", Quad(0.6f, 0.6f, 1.4f, 1.4f), {}},
        {"cut by the scissor rounded outwards",
         Clipped(Quad(0, 0, 100, 100), {10.5f, 20.2f, 30.5f, 40.7f}),
         {10, 20, 31, 41}},
        {"cut by the framebuffer", Quad(-10, -10, 1000, 1000), {0, 0, WIDTH, HEIGHT}},
        {"not a number: the whole framebuffer",
         Quad(std::numeric_limits<float>::infinity(), 0, 10, 10),
         {0, 0, WIDTH, HEIGHT}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiPixelBoundsOf(c.item, WIDTH, HEIGHT), c.bounds) << c.what;
    }
}

// Random screens of items: every plan draws each drawable item once, keeps every overlapping
// pair in order, and puts only one state in a batch; and a grid of labelled buttons over a
// panel takes two draw calls (the panel and the buttons, then the labels).
TEST(UiBatcher, RandomScreensKeepEveryOverlapInOrder) {
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other numbers in another one.
    std::mt19937 random(7);
    // Positions start up to 20 pixels outside the framebuffer, so some items are cut by its edge
    // or miss it altogether.
    std::uniform_real_distribution<float> at(-20.0f, 420.0f), size(0.0f, 60.0f);
    std::uniform_int_distribution<int> kind(0, 9);
    UiBatcher batcher;
    for (int round = 0; round < 40; ++round) {
        std::vector<UiDrawItem> items;
        for (int i = 0; i < 150; ++i) {
            const float x = at(random), y = at(random) * 0.75f;
            // About one item in ten is 300 pixels wide, so that overlaps also reach across the
            // screen and not only to near neighbours.
            const float w = kind(random) == 0 ? 300.0f : size(random), h = size(random);
            switch (kind(random)) {
            case 0:
                items.push_back(Label(x, y, x + w, y + h, OTHER_ATLAS));
                break;
            case 1:
                items.push_back(Clipped(Quad(x, y, x + w, y + h), {50, 50, 250, 200}));
                break;
            case 2:
                items.push_back(Additive(Quad(x, y, x + w, y + h)));
                break;
            case 3:
                items.push_back(Picture(x, y, x + w, y + h, "Pic"));
                break;
            case 4:
                // Barriers are kept rare, since each one splits the plan: they can appear only in
                // every fourth round, at items 0, 50 and 100, and then only if this kind is drawn.
                items.push_back(round % 4 == 0 && i % 50 == 0 ? Models()
                                                              : Quad(x, y, x + w, y + h));
                break;
            default:
                items.push_back(i % 2 ? Label(x, y, x + w, y + h) : Quad(x, y, x + w, y + h));
            }
        }
        const UiBatchPlan& plan = batcher.Plan(items, WIDTH, HEIGHT);
        // The inverse of plan.order: for each item its place in the drawing order, or -1 while it
        // has not been seen.
        std::vector<int> position(items.size(), -1);
        for (std::size_t k = 0; k < plan.order.size(); ++k) {
            ASSERT_EQ(position[plan.order[k]], -1) << "item drawn twice";
            position[plan.order[k]] = int(k);
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Items that miss the framebuffer are expected too; a plan leaves out only what has
            // nothing to draw, and no such item is generated here.
            ASSERT_NE(position[i], -1) << "round " << round << ": item " << i << " left out";
        }
        std::size_t covered = 0;
        for (const UiBatch& batch : plan.batches) {
            // The batches must follow one another through plan.order without gap or overlap; with
            // the final check on covered, each entry belongs to exactly one batch.
            ASSERT_EQ(batch.first, covered);
            covered += batch.count;
            for (std::size_t k = batch.first + 1; k < batch.first + batch.count; ++k) {
                ASSERT_TRUE(UiSameDrawState(items[plan.order[batch.first]], items[plan.order[k]]));
            }
        }
        ASSERT_EQ(covered, plan.order.size());
        std::vector<UiPixelRect> bounds;
        for (const UiDrawItem& item : items) {
            bounds.push_back(UiPixelBoundsOf(item, WIDTH, HEIGHT));
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                // A models item has no vertices to compare, so it must keep its order against
                // every other item, wherever that one lies.
                const bool barrier =
                    items[i].kind == UiItemKind::Models || items[j].kind == UiItemKind::Models;
                // Only these pairs are bound to their order; two items that share no pixel may
                // change places, and merging depends on that freedom.
                if (barrier || bounds[i].Overlaps(bounds[j])) {
                    ASSERT_LT(position[i], position[j])
                        << "round " << round << ": " << i << ", " << j;
                }
            }
        }
    }

    std::vector<UiDrawItem> grid = {Quad(0, 0, WIDTH, HEIGHT)};
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 40; ++column) {
            const float x = float(column) * 10.0f, y = float(row) * 10.0f;
            // Each button stays within its own ten-pixel cell: from 0.5 to 9.5 it covers pixels 0
            // to 9, and the next one begins at pixel 10. Neighbours therefore never overlap, and
            // each label lies over its own button and the panel alone.
            grid.push_back(Quad(x + 0.5f, y + 0.5f, x + 9.5f, y + 9.5f));
            grid.push_back(Label(x + 2.0f, y + 2.0f, x + 8.0f, y + 8.0f));
        }
    }
    // The list has 1 + 2 * 1200 = 2401 items. The panel and the buttons share a state and are
    // already in order, so they fit in one batch, and all the labels can wait for the second.
    EXPECT_EQ(batcher.Plan(grid, WIDTH, HEIGHT).batches.size(), 2u);
}

} // namespace
