#pragma once

#include "engine/ui/UiDrawList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// A rectangle of whole framebuffer pixels: columns x0 .. x1 - 1, rows y0 .. y1 - 1.
struct UiPixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const UiPixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool operator==(const UiPixelRect&) const = default;
};

// The scissor a clipped item is drawn with: its clip rectangle rounded outwards to whole pixels
// (empty, or nothing for an unclipped item). A clip rectangle that is not a number is empty.
std::optional<UiPixelRect> UiScissorOf(const UiDrawItem& item);

// The pixels an item may write in a width x height framebuffer whose pixels are the items'
// screen units: those whose centres lie within its vertices' bounds (widened by a small margin
// for the rasteriser's rounding), cut by its scissor and the framebuffer.
UiPixelRect UiPixelBoundsOf(const UiDrawItem& item, int width, int height);

// Whether two items draw with the same state (texture, coverage and mask switches, blending and
// scissor), so that one draw call can carry both.
bool UiSameDrawState(const UiDrawItem& a, const UiDrawItem& b);

// A run of UiBatchPlan::order drawn in one call; a Models item is always a batch of its own.
struct UiBatch {
    std::size_t first = 0;
    std::size_t count = 0;
    bool models = false;
};

// Which items of a list are drawn, in which order, in which draw calls.
struct UiBatchPlan {
    std::vector<std::size_t> order; // indexes into the list's items
    std::vector<UiBatch> batches;   // consecutive runs of order
};

// Plans the draw calls of an interface list without changing a pixel of the picture.
//
// Items that draw nothing (no triangles, an index past their vertices, an empty scissor) are left
// out. Each other item gets a depth of one more than the deepest earlier item whose pixels
// (UiPixelBoundsOf) overlap its own, so items of one depth never overlap each other and any two
// that do keep their order. Items are then drawn depth by depth, grouped by state inside a depth
// (the state that ended the depth before first, then by first appearance), and a run of one
// state becomes one batch. A Models item is a barrier: its 3D objects are drawn with their own
// state and depth, so nothing moves across it. Overlaps are found with a grid over the
// framebuffer, so a full screen of small items stays cheap.
//
// Unmerged, every drawn item is a batch of its own in the list's order: the drawing as it is
// without batching, to compare with.
class UiBatcher {
public:
    // Plans the items for a width x height framebuffer; the plan stays valid until the next call.
    const UiBatchPlan& Plan(const std::vector<UiDrawItem>& items, int width, int height,
                            bool merge = true);
    const UiBatchPlan& plan() const { return _plan; } // the last one made

private:
    struct Placed {
        std::size_t item = 0;
        UiPixelRect bounds;
        int depth = 0;
        std::uint32_t state = 0; // the index of the first placed item with this state
        std::uint32_t rank = 0;  // the state's place inside its depth
    };
    // One square of the grid: the deepest item covering it whole, and the items that cover only
    // part of it (indexes into _placed).
    struct Cell {
        int coverDepth = 0;
        std::vector<std::uint32_t> partial;
    };

    // Batches the placed items begin .. end - 1, which no Models item separates.
    void PlanSegment(std::size_t begin, std::size_t end);
    // Empties the grid over the framebuffer.
    void ResetGrid();
    // The depth of the deepest item in the grid whose pixels overlap bounds (0: none).
    int DeepestUnder(const UiPixelRect& bounds);
    // Puts a placed item, its depth known, into the cells it reaches.
    void Insert(std::uint32_t placed);

    UiBatchPlan _plan;
    std::vector<Placed> _placed;
    std::vector<std::uint32_t> _sorted;
    std::vector<std::uint32_t> _seen; // last query that looked at each placed item
    std::uint32_t _query = 0;
    std::vector<Cell> _cells;
    int _width = 0; // the framebuffer's, in pixels
    int _height = 0;
    int _cellSize = 1;
    int _columns = 0;
    int _rows = 0;
    const std::vector<UiDrawItem>* _items = nullptr;
};

} // namespace engine
