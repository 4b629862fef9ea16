#pragma once

#include "engine/core/Component.h"
#include "engine/text/TextSettings.h"

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

// Room kept free inside a layout group's edges.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    void Reflect(Reflector& r);
};

// Overrides what layout reads of an object: its preferred size (negative: no wish), or
// leaves it out of its group's layout altogether.
class LayoutElement : public Component {
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

// The size an object asks of layout: a LayoutElement's wish, else its layout group's or its
// graphic's preferred size, else its current size.
glm::vec2 PreferredLayoutSize(const RectTransform& rt);

// Places the active children of its object (those not ignoring layout) inside its rectangle,
// in sibling order. Children are anchored to the group's upper-left corner. The groups run in
// the layout pass of a canvas whose layout is out of date: after changing a field of an enabled
// group (or layout element, or content size fitter), mark its rectangle's layout dirty.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void Arrange() = 0;
    virtual glm::vec2 PreferredSize() const = 0;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

protected:
    std::vector<RectTransform*> LaidOutChildren() const;
    // Puts a child's rectangle at (x, y) from the group's upper-left corner (y downwards).
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

// A row (horizontal) or column (vertical) of children with spacing between them. With a
// child-control switch the group sizes the children on that axis (their preferred size, or
// sharing the free room when forced to expand); otherwise they keep their own size.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange() override;
    glm::vec2 PreferredSize() const override;
    void Reflect(Reflector& r) override;

protected:
    explicit LinearLayoutGroup(int axis) : _axis(axis) {}

private:
    int _axis; // 0 a row, 1 a column
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

// How a grid decides its columns: as many as fit, or a fixed number of columns or rows.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
std::span<const EnumEntry> EnumNames(GridConstraint);

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    int ColumnCount(std::size_t children) const;
    void Arrange() override;
    glm::vec2 PreferredSize() const override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
