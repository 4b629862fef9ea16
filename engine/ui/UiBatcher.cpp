/*
 * Turns a list of UI items into an ordered set of draw calls, merging items of equal state where
 * no overlap forbids it. Plan filters the items, works out their pixel bounds and cuts the list
 * into segments at Models items; PlanSegment then gives each item a state number and a depth,
 * sorts by depth and state, and writes out runs as batches. The grid, _seen and _sorted are
 * scratch memory, set up again for each merged segment. Within a segment, items must be looked up
 * and inserted in list order, as depth counts only what came earlier.
 */
#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {

// How far past its vertices' bounds an item is taken to reach, in pixels: the rasteriser snaps
// vertices to a sub-pixel grid (1/256 pixel or finer) after a round trip through clip space, so a
// pixel centre this close to the bounds might still be covered.
constexpr double COVERAGE_MARGIN = 1.0 / 16.0;

// Far beyond any framebuffer; keeps conversions to int defined.
constexpr double PIXEL_LIMIT = double(1 << 24);

// Cells of the overlap grid: at least this many pixels across, and about this many along the
// framebuffer's longer side.
constexpr int MIN_CELL_SIZE = 8;
constexpr int CELLS_ALONG = 64;

// A pixel coordinate from a whole number of any size.
int ToPixel(double v) {
    // Infinity is clamped too, but NaN would pass through to an undefined conversion, so callers
    // rule it out first.
    return int(std::clamp(v, -PIXEL_LIMIT, PIXEL_LIMIT));
}

// Whether an item draws triangles that stay within its own vertices and scissor.
bool DrawsTriangles(const UiDrawItem& item) {
    if (item.kind != UiItemKind::Triangles || item.indices.empty() || item.vertices.empty()) {
        return false;
    }
    const std::size_t count = item.vertices.size();
    for (const std::uint32_t index : item.indices) {
        if (index >= count) {
            return false; // merged with others it would reach their vertices
        }
    }
    if (const auto scissor = UiScissorOf(item)) {
        return !scissor->empty();
    }
    return true;
}

// Whether the kind samples a picture or texture found by the item's name.
bool SamplesByName(UiTextureKind kind) {
    return kind == UiTextureKind::Sprite || kind == UiTextureKind::Texture;
}

// A hash of what UiSameDrawState compares.
std::size_t StateHash(const UiDrawItem& item) {
    // Must mix in nothing that UiSameDrawState ignores, or equal states would land in different
    // buckets and never merge. That is why the texture name counts only for kinds that sample by
    // name.
    std::size_t h = std::size_t(item.textureKind);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    if (SamplesByName(item.textureKind)) {
        mix(std::hash<std::string>{}(item.texture));
    }
    if (item.textureKind == UiTextureKind::FontAtlas) {
        mix(std::hash<const GlyphAtlas*>{}(item.atlas));
    }
    // One bit for each switch: additive and clipped together give 1 | 4 = 5.
    mix(std::size_t(item.additive) | std::size_t(item.textureIsMask) << 1 |
        std::size_t(item.clipped) << 2);
    if (const auto s = UiScissorOf(item)) {
        mix(std::size_t(unsigned(s->x0)));
        mix(std::size_t(unsigned(s->y0)));
        mix(std::size_t(unsigned(s->x1)));
        mix(std::size_t(unsigned(s->y1)));
    }
    return h;
}

} // namespace

std::optional<UiPixelRect> UiScissorOf(const UiDrawItem& item) {
    if (!item.clipped) {
        return std::nullopt;
    }
    const glm::vec4& r = item.clipRect;
    if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z) || std::isnan(r.w)) {
        return UiPixelRect{};
    }
    // Rounds outwards: a clip from 10.3 to 20.2 covers pixels 10 to 20, stored as 10 and 21.
    return UiPixelRect{ToPixel(std::floor(double(r.x))), ToPixel(std::floor(double(r.y))),
                       ToPixel(std::ceil(double(r.z))), ToPixel(std::ceil(double(r.w)))};
}

UiPixelRect UiPixelBoundsOf(const UiDrawItem& item, int width, int height) {
    double low[2] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double high[2] = {-low[0], -low[1]};
    bool unbounded = false;
    for (const UiVertex& v : item.vertices) {
        for (int axis = 0; axis < 2; ++axis) {
            const double p = double(v.position[axis]);
            if (!std::isfinite(p)) {
                // A vertex that is not finite makes the item count as reaching the whole
                // framebuffer, cut only by its scissor, so it keeps its order with whatever it
                // might touch.
                unbounded = true;
                continue;
            }
            low[axis] = std::min(low[axis], p);
            high[axis] = std::max(high[axis], p);
        }
    }
    UiPixelRect r{0, 0, width, height};
    if (!unbounded) {
        if (item.vertices.empty()) {
            return {};
        }
        // Pixel i's centre is i + 0.5: the columns whose centres lie within the bounds.
        r.x0 = ToPixel(std::ceil(low[0] - 0.5 - COVERAGE_MARGIN));
        r.x1 = ToPixel(std::floor(high[0] - 0.5 + COVERAGE_MARGIN)) + 1;
        r.y0 = ToPixel(std::ceil(low[1] - 0.5 - COVERAGE_MARGIN));
        r.y1 = ToPixel(std::floor(high[1] - 0.5 + COVERAGE_MARGIN)) + 1;
    }
    if (const auto s = UiScissorOf(item)) {
        r.x0 = std::max(r.x0, s->x0);
        r.y0 = std::max(r.y0, s->y0);
        r.x1 = std::min(r.x1, s->x1);
        r.y1 = std::min(r.y1, s->y1);
    }
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, width);
    r.y1 = std::min(r.y1, height);
    // Cutting can leave x1 below x0; such results all become the same zero rectangle.
    return r.empty() ? UiPixelRect{} : r;
}

bool UiSameDrawState(const UiDrawItem& a, const UiDrawItem& b) {
    if (a.textureKind != b.textureKind || a.additive != b.additive ||
        a.textureIsMask != b.textureIsMask || a.clipped != b.clipped) {
        return false;
    }
    if (SamplesByName(a.textureKind) && a.texture != b.texture) {
        return false;
    }
    if (a.textureKind == UiTextureKind::FontAtlas && a.atlas != b.atlas) {
        return false;
    }
    // Compares the rounded scissors, so clip rectangles that differ by a fraction of a pixel can
    // still share a draw call.
    return UiScissorOf(a) == UiScissorOf(b);
}

const UiBatchPlan& UiBatcher::Plan(const std::vector<UiDrawItem>& items, int width, int height,
                                   bool merge) {
    _plan.order.clear();
    _plan.batches.clear();
    _placed.clear();
    _items = &items;
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::size_t segment = 0;
    // Plans what was placed since the last barrier, then moves the segment start up, so a flush
    // with nothing new adds no batch.
    const auto flush = [&] {
        if (merge) {
            PlanSegment(segment, _placed.size());
        } else {
            for (std::size_t p = segment; p < _placed.size(); ++p) {
                _plan.batches.push_back({_plan.order.size(), 1, false});
                _plan.order.push_back(_placed[p].item);
            }
        }
        segment = _placed.size();
    };
    _width = width;
    _height = height;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        if (item.kind == UiItemKind::Models) {
            // Earlier items must be in the order before the Models item is added, or they would be
            // drawn over its objects instead of under them.
            flush();
            _plan.batches.push_back({_plan.order.size(), 1, true});
            _plan.order.push_back(i);
            continue;
        }
        if (!DrawsTriangles(item)) {
            continue;
        }
        Placed placed;
        placed.item = i;
        if (merge) {
            placed.bounds = UiPixelBoundsOf(item, width, height);
        }
        _placed.push_back(placed);
    }
    flush();
    _items = nullptr;
    return _plan;
}

void UiBatcher::ResetGrid() {
    // At 1920 x 1080 this gives 1983 / 64 = 30 pixels a cell, so 64 columns and 36 rows.
    _cellSize =
        std::max(MIN_CELL_SIZE, (std::max(_width, _height) + CELLS_ALONG - 1) / CELLS_ALONG);
    _columns = std::max(1, (_width + _cellSize - 1) / _cellSize);
    _rows = std::max(1, (_height + _cellSize - 1) / _cellSize);
    _cells.resize(std::size_t(_columns) * std::size_t(_rows));
    // Cells that survive the resize still hold the previous segment's items, so all are cleared;
    // their lists keep their memory.
    for (Cell& cell : _cells) {
        cell.coverDepth = 0;
        cell.partial.clear();
    }
}

// Expects bounds that are not empty and lie inside the framebuffer, as the cell indexes are not
// checked.
int UiBatcher::DeepestUnder(const UiPixelRect& b) {
    ++_query;
    int deepest = 0;
    // x1 and y1 are exclusive, hence the - 1: with 30 pixel cells, columns 25 to 64 reach cells 0
    // to 2.
    for (int cy = b.y0 / _cellSize; cy <= (b.y1 - 1) / _cellSize; ++cy) {
        for (int cx = b.x0 / _cellSize; cx <= (b.x1 - 1) / _cellSize; ++cx) {
            const Cell& cell = _cells[std::size_t(cy) * std::size_t(_columns) + std::size_t(cx)];
            // An item covering the whole cell overlaps whatever touches it, so no rectangle test
            // is needed.
            deepest = std::max(deepest, cell.coverDepth);
            for (const std::uint32_t other : cell.partial) {
                // An item listed in several cells is tested once per query. Queries count from 1,
                // so a 0 in _seen means not looked at yet.
                if (_seen[other] == _query) {
                    continue;
                }
                _seen[other] = _query;
                const Placed& o = _placed[other];
                if (o.depth > deepest && o.bounds.Overlaps(b)) {
                    deepest = o.depth;
                }
            }
        }
    }
    return deepest;
}

void UiBatcher::Insert(std::uint32_t index) {
    const Placed& p = _placed[index];
    const UiPixelRect& b = p.bounds;
    for (int cy = b.y0 / _cellSize; cy <= (b.y1 - 1) / _cellSize; ++cy) {
        for (int cx = b.x0 / _cellSize; cx <= (b.x1 - 1) / _cellSize; ++cx) {
            Cell& cell = _cells[std::size_t(cy) * std::size_t(_columns) + std::size_t(cx)];
            // The cell's pixels inside the framebuffer (the bounds never leave it).
            const int x0 = cx * _cellSize, y0 = cy * _cellSize;
            // Cells at the right and bottom may stick out of the framebuffer. With 8 pixel cells
            // and a height of 100, the last row starts at 96 and counts as covered from there to
            // 100.
            const bool covered = b.x0 <= x0 && b.y0 <= y0 &&
                                 b.x1 >= std::min(x0 + _cellSize, _width) &&
                                 b.y1 >= std::min(y0 + _cellSize, _height);
            if (covered) {
                // Only the greatest depth is kept, so large panels do not lengthen the lists
                // DeepestUnder walks.
                cell.coverDepth = std::max(cell.coverDepth, p.depth);
            } else {
                cell.partial.push_back(index);
            }
        }
    }
}

void UiBatcher::PlanSegment(std::size_t begin, std::size_t end) {
    if (begin == end) {
        return;
    }
    const std::vector<UiDrawItem>& items = *_items;
    ResetGrid();
    // Sized for all placed items, not just this segment, because grid entries index _placed
    // directly.
    _seen.assign(_placed.size(), 0);
    _query = 0;

    // States numbered by first appearance; equal hashes are told apart by comparing the items.
    std::unordered_multimap<std::size_t, std::uint32_t> firstOfState;
    std::uint32_t states = 0;
    std::vector<std::uint32_t> stateFirst; // the placed item that stands for each state
    int deepest = 0;
    for (std::size_t p = begin; p < end; ++p) {
        Placed& placed = _placed[p];
        const UiDrawItem& item = items[placed.item];
        const std::size_t hash = StateHash(item);
        bool found = false;
        const auto [from, to] = firstOfState.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            if (UiSameDrawState(items[_placed[stateFirst[it->second]].item], item)) {
                placed.state = it->second;
                found = true;
                break;
            }
        }
        if (!found) {
            placed.state = states++;
            stateFirst.push_back(std::uint32_t(p));
            firstOfState.emplace(hash, placed.state);
        }
        if (placed.bounds.empty()) {
            placed.depth = 1; // writes no pixel: may go anywhere
        } else {
            // Looked up before inserting, or the item would find itself. Two separate buttons,
            // each a background with a label on top, get depths 1, 2, 1, 2; if the backgrounds
            // share one state and the labels another, four draws become two.
            placed.depth = DeepestUnder(placed.bounds) + 1;
            Insert(std::uint32_t(p));
        }
        deepest = std::max(deepest, placed.depth);
    }

    // Depth by depth (counting sort, keeping the list's order inside a depth).
    std::vector<std::uint32_t> starts(std::size_t(deepest) + 2, 0);
    // Counts go one slot further on, so that the running sum leaves in starts[d] the first
    // position of depth d. Depths 1, 2, 1 count as 0, 0, 2, 1 and sum to 0, 0, 2, 3: depth 1 fills
    // positions 0 and 1, depth 2 position 2.
    for (std::size_t p = begin; p < end; ++p) {
        ++starts[std::size_t(_placed[p].depth) + 1];
    }
    for (std::size_t d = 1; d < starts.size(); ++d) {
        starts[d] += starts[d - 1];
    }
    _sorted.resize(end - begin);
    {
        // A copy serves as the moving write positions, since starts is needed unchanged for the
        // ranges below.
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t p = begin; p < end; ++p) {
            _sorted[next[std::size_t(_placed[p].depth)]++] = std::uint32_t(p);
        }
    }

    // Inside a depth, states in order of first appearance, but the one the depth before ended
    // with first, so that its batch runs on.
    std::vector<std::uint32_t> rankOf(states, 0), rankedAt(states, 0);
    // No state has this number, so the first depth has nothing to carry on.
    std::uint32_t carry = std::numeric_limits<std::uint32_t>::max();
    for (int depth = 1; depth <= deepest; ++depth) {
        const auto from = _sorted.begin() + starts[std::size_t(depth)];
        const auto to = _sorted.begin() + starts[std::size_t(depth) + 1];
        if (from == to) {
            continue;
        }
        std::uint32_t ranks = 0;
        // The carried state takes rank 0 even if this depth has no item of it; the gap is
        // harmless, as ranks are only compared.
        if (carry < states) {
            rankOf[carry] = ranks++;
            rankedAt[carry] = std::uint32_t(depth);
        }
        for (auto it = from; it != to; ++it) {
            Placed& placed = _placed[*it];
            // Storing the depth a rank was given at saves clearing rankOf for every depth.
            if (rankedAt[placed.state] != std::uint32_t(depth)) {
                rankedAt[placed.state] = std::uint32_t(depth);
                rankOf[placed.state] = ranks++;
            }
            placed.rank = rankOf[placed.state];
        }
        // Reordering is allowed here because items of one depth do not overlap; being stable, the
        // sort keeps list order within a state.
        std::stable_sort(from, to, [this](std::uint32_t a, std::uint32_t b) {
            return _placed[a].rank < _placed[b].rank;
        });
        carry = _placed[*(to - 1)].state;
    }

    std::uint32_t previous = std::numeric_limits<std::uint32_t>::max();
    for (const std::uint32_t p : _sorted) {
        const Placed& placed = _placed[p];
        // Only a change of state opens a batch, not a change of depth, so a run can go on across
        // depths. The starting value matches no state, so each segment opens its own batch and
        // none reaches over a Models item.
        if (placed.state != previous) {
            _plan.batches.push_back({_plan.order.size(), 0, false});
        }
        ++_plan.batches.back().count;
        _plan.order.push_back(placed.item);
        previous = placed.state;
    }
}

} // namespace engine
