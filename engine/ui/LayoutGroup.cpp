/*
 * Measures the children of rows, columns and grids and sets their positions and sizes. Arrange and
 * PreferredSize both start from LaidOutChildren, so a child left out of placing is also left out
 * of measuring. A linear group asks PreferredLayoutSize about its children, which in turn asks a
 * nested group for its PreferredSize, so measuring recurses down through nested groups. Arrange
 * works in offsets from the upper-left corner with y growing downwards, and Place turns these into
 * anchored positions. Enabling or disabling a group or layout element marks the layout dirty;
 * writing one of their public fields does not.
 */
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The numbers must stay equal to the values of GridConstraint, which count from 0 in declaration
// order.
constexpr EnumEntry GRID_NAMES[] = {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};

// Where free room goes along an axis for an alignment: 0 start, 0.5 middle, 1 end.
float AlignFactor(TextAnchor anchor, int axis) {
    // Reads the anchor as a 3 by 3 table stored row by row: the remainder is the column, the
    // quotient the row. Value 5 is column 2 of row 1, giving 1.0 across and 0.5 down. Reordering
    // TextAnchor would break this.
    const int a = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

} // namespace

std::span<const EnumEntry> EnumNames(GridConstraint) {
    return GRID_NAMES;
}

void Padding::Reflect(Reflector& r) {
    r.Field("left", left);
    r.Field("right", right);
    r.Field("top", top);
    r.Field("bottom", bottom);
}

void LayoutElement::OnEnable() {
    MarkLayoutDirtyOf(gameObject());
}

void LayoutElement::OnDisable() {
    MarkLayoutDirtyOf(gameObject());
}

void LayoutGroup::OnEnable() {
    MarkLayoutDirtyOf(gameObject());
}

void LayoutGroup::OnDisable() {
    MarkLayoutDirtyOf(gameObject());
}

void LayoutElement::Reflect(Reflector& r) {
    r.Field("preferredWidth", preferredWidth);
    r.Field("preferredHeight", preferredHeight);
    r.Field("ignoreLayout", ignoreLayout);
}

glm::vec2 PreferredLayoutSize(const RectTransform& rt) {
    glm::vec2 size = rt.rect().size();
    // A negative value means no wish. The two axes are settled separately, so one may come from a
    // wish and the other from the current size.
    glm::vec2 wish(-1.0f);
    if (const LayoutGroup* group = rt.GetComponent<LayoutGroup>();
        group && group->isActiveAndEnabled()) {
        // An active group answers for the object alone; graphics on the same object are then not
        // asked.
        wish = group->PreferredSize();
    } else {
        for (const auto& component : rt.gameObject().components()) {
            if (const auto* g = dynamic_cast<const Graphic*>(component.get()); g && g->enabled()) {
                const glm::vec2 p = g->preferredSize();
                // Several graphics combine per axis: wishes of (80, 20) and (50, 30) give (80,
                // 30).
                wish = glm::max(wish, p);
            }
        }
    }
    // Applied last so that it overrides the group or graphics, one axis at a time: a preferred
    // width of 120 with a height of -1 changes only the width. Zero counts as a wish.
    if (const LayoutElement* e = rt.GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
        if (e->preferredWidth >= 0.0f) {
            wish.x = e->preferredWidth;
        }
        if (e->preferredHeight >= 0.0f) {
            wish.y = e->preferredHeight;
        }
    }
    if (wish.x >= 0.0f) {
        size.x = wish.x;
    }
    if (wish.y >= 0.0f) {
        size.y = wish.y;
    }
    return size;
}

void LayoutGroup::Reflect(Reflector& r) {
    r.Field("padding", padding);
    r.Field("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    const Transform& t = transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (!child->gameObject().activeSelf()) {
            continue;
        }
        RectTransform* rt = child->GetComponent<RectTransform>();
        const LayoutElement* e = child->GetComponent<LayoutElement>();
        // A disabled LayoutElement cannot take its child out of the layout, whatever its
        // ignoreLayout says.
        if (rt && !(e && e->enabled() && e->ignoreLayout)) {
            out.push_back(rt);
        }
    }
    return out;
}

// With both anchors on one point the size delta is the size itself, and the anchored position is
// the pivot's offset from the parent's upper-left corner. Y is negated because layout counts
// downwards. Top-left (10, 20), size (100, 40) and pivot (0.5, 0.5) give the position (60, -40).
void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    const glm::vec2 pivot = child.pivot();
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    // Only z is kept from the old position; x and y are computed afresh.
    const glm::vec3 old = child.anchoredPosition3D();
    child.SetAnchoredPosition3D(
        {topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y), old.z});
}

void LinearLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("spacing", spacing);
    r.Field("childControlWidth", childControlWidth);
    r.Field("childControlHeight", childControlHeight);
    r.Field("childForceExpandWidth", childForceExpandWidth);
    r.Field("childForceExpandHeight", childForceExpandHeight);
}

// Adds sizes up along the group's axis and takes the largest across it. A row of 50x20 and 70x30
// with spacing 10 and no padding asks for 130x30. Forced expansion plays no part here, since it
// only shares out room the group already has.
glm::vec2 LinearLayoutGroup::PreferredSize() const {
    const auto children = LaidOutChildren();
    glm::vec2 total(0.0f);
    for (const RectTransform* child : children) {
        const glm::vec2 controlled = PreferredLayoutSize(*child);
        const glm::vec2 own = child->rect().size();
        const glm::vec2 size(childControlWidth ? controlled.x : own.x,
                             childControlHeight ? controlled.y : own.y);
        total[_axis] += size[_axis];
        total[1 - _axis] = std::max(total[1 - _axis], size[1 - _axis]);
    }
    // Without this check the unsigned size minus one would wrap round to a huge count. An empty
    // group asks for its padding only.
    if (!children.empty()) {
        total[_axis] += spacing * static_cast<float>(children.size() - 1);
    }
    return total + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void LinearLayoutGroup::Arrange() {
    const auto children = LaidOutChildren();
    if (children.empty()) {
        return;
    }
    const UiRect r =
        GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rect() : UiRect{};
    const glm::vec2 inner(r.width - padding.left - padding.right,
                          r.height - padding.top - padding.bottom);
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const int main = _axis;
    const int cross = 1 - _axis;

    std::vector<glm::vec2> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* child : children) {
        const glm::vec2 preferred = PreferredLayoutSize(*child);
        const glm::vec2 own = child->rect().size();
        glm::vec2 size(control[0] ? preferred.x : own.x, control[1] ? preferred.y : own.y);
        // Across the axis an expanded child gets exactly the inner size, so one that prefers more
        // is cut down to it.
        if (control[cross] && expand[cross]) {
            size[cross] = inner[cross];
        }
        sizes.push_back(size);
        used += size[main];
    }
    float free = inner[main] - used;
    // Three children using 240 of 300 grow by 20 each. Clearing the free room afterwards keeps the
    // alignment below from shifting them as well. Children that overflow are not shrunk.
    if (control[main] && expand[main] && free > 0.0f) {
        const float share = free / static_cast<float>(children.size());
        for (glm::vec2& size : sizes) {
            size[main] += share;
        }
        free = 0.0f;
    }
    // Expanding without control spreads the children out over the free room.
    float gap = spacing;
    // Free room is negative when the children overflow; clamping it makes them start at the
    // padding edge whatever the alignment.
    float start = std::max(0.0f, free) * AlignFactor(childAlignment, main);
    // Replaces the alignment along the axis. With 60 free and three children the share is 20: each
    // gap grows by 20, and 10 is left before the first child and after the last.
    if (!control[main] && expand[main] && free > 0.0f) {
        const float share = free / static_cast<float>(children.size());
        gap += share;
        start = share * 0.5f;
    }
    float pos = (main == 0 ? padding.left : padding.top) + start;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const glm::vec2 size = sizes[i];
        // Not clamped, so a centred child larger than the inner size sticks out equally on both
        // sides.
        const float crossFree = inner[cross] - size[cross];
        const float crossPos = (cross == 0 ? padding.left : padding.top) +
                               crossFree * AlignFactor(childAlignment, cross);
        glm::vec2 topLeft;
        topLeft[main] = pos;
        topLeft[cross] = crossPos;
        Place(*children[i], topLeft, size);
        pos += size[main] + gap;
    }
}

// The result is at least 1, which PreferredSize and Arrange need because they divide by it.
int GridLayoutGroup::ColumnCount(std::size_t children) const {
    const int n = static_cast<int>(std::max<std::size_t>(children, 1));
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        return std::max(1, constraintCount);
    case GridConstraint::FixedRowCount: {
        const int rows = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 rows need 3 columns.
        return (n + rows - 1) / rows;
    }
    case GridConstraint::Flexible:
    default: {
        const RectTransform* rt = GetComponent<RectTransform>();
        const float width = (rt ? rt->rect().width : 0.0f) - padding.left - padding.right;
        // A row of c columns has only c - 1 gaps, so one extra spacing is added to the width
        // before dividing by cell plus spacing. Width 320 with cells of 100 and spacing 10 gives
        // 330 / 110 = 3 columns. The small addend keeps an exact fit from being lost to rounding.
        const int fit =
            static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x)));
        return std::clamp(fit, 1, n);
    }
    }
}

// A flexible grid takes its column count from its current width, so its preferred height changes
// as that width does.
glm::vec2 GridLayoutGroup::PreferredSize() const {
    const std::size_t n = LaidOutChildren().size();
    const int columns = ColumnCount(n);
    const int rows = n == 0 ? 0 : static_cast<int>((n + columns - 1) / columns);
    // Columns that stay empty ask for no room: 2 children in a grid of 5 fixed columns ask for the
    // width of 2.
    const int shownColumns = std::min<int>(columns, static_cast<int>(n));
    const auto extent = [](int count, float cell, float gap) {
        return count <= 0 ? 0.0f
                          : static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    };
    return {extent(shownColumns, cellSize.x, spacing.x) + padding.left + padding.right,
            extent(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange() {
    const auto children = LaidOutChildren();
    if (children.empty()) {
        return;
    }
    const int columns = ColumnCount(children.size());
    const int rows = static_cast<int>((children.size() + columns - 1) / columns);
    const UiRect r =
        GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rect() : UiRect{};
    // The cells are aligned as one block, without the spacing after the last column and row. A
    // short last row therefore stays at the left of the block even when the block is centred.
    const glm::vec2 block(static_cast<float>(std::min<std::size_t>(columns, children.size())) *
                                  (cellSize.x + spacing.x) -
                              spacing.x,
                          static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y);
    const glm::vec2 inner(r.width - padding.left - padding.right,
                          r.height - padding.top - padding.bottom);
    const glm::vec2 start(padding.left + (inner.x - block.x) * AlignFactor(childAlignment, 0),
                          padding.top + (inner.y - block.y) * AlignFactor(childAlignment, 1));
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Index 7 with 3 columns lands in column 1 of row 2, both counted from 0.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Place(*children[i],
              start + glm::vec2(column * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)),
              cellSize);
    }
}

void GridLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Field("constraint", constraint);
    r.Field("constraintCount", constraintCount);
}

} // namespace engine
