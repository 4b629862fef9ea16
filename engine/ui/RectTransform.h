#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Canvas;

// A rectangle in a user-interface object's own space: its lower-left corner and size.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UiRect&) const = default;
};

// The rectangle of a user-interface object, beside its Transform: anchors in the parent's
// rectangle (0..1 on each axis), the pivot in its own (0..1), the anchored position of the
// pivot from the anchors (with a z part), and the size beyond the anchors' span. The object's
// local position is derived from these; its local scale and rotation stay the Transform's.
// Moving the Transform itself (setting its position, a move or shake tween, an animation) moves
// the anchored position with it, so the object stays where it was put and keeps that offset from
// its anchors when the parent is resized; a new parent places it by its anchors afresh.
// The order of siblings is the drawing order: later siblings are drawn in front.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 pivot() const { return _pivot; }
    glm::vec2 anchoredPosition() const {
        const glm::vec3 p = anchoredPosition3D();
        return {p.x, p.y};
    }
    glm::vec3 anchoredPosition3D() const;
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    // The edges' distances from their anchors: lower left and upper right.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPosition3D(glm::vec3 v);
    void SetSizeDelta(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Sets the size on one axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretches over the whole parent rectangle with the given edge offsets.
    void Stretch(glm::vec2 offsetMin = {0.0f, 0.0f}, glm::vec2 offsetMax = {0.0f, 0.0f});

    // The rectangle in the object's own space (the pivot is the origin).
    UiRect rect() const;
    // The parent's rectangle in the parent's space (empty without a parent rectangle).
    UiRect parentRect() const;
    RectTransform* parentRectTransform() const;
    // World corners: lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // Places the Transform from the anchors (the layout pass calls this down the tree of a
    // canvas whose layout is out of date; setters call it at once for this object).
    void Apply();
    // Has the canvas this rectangle is drawn on laid out again at the next pass. The setters, a
    // change of the active flag or of the place in the tree do it; so must a change of a layout
    // group's, layout element's or content size fitter's fields once it is enabled.
    void MarkLayoutDirty();

    // The canvas this rectangle is drawn on (nearest up the tree), or null.
    Canvas* canvas() const;
    // Screen pixels (origin bottom left) to the rectangle's own space, through the canvas's
    // camera when it has one; false when the point's ray misses the rectangle's plane.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // Screen pixels to the world point on the rectangle's plane under them (where a mark put
    // with SetPosition shows under the pointer); false when the ray misses the plane.
    bool ScreenPointToWorldPoint(glm::vec2 screen, glm::vec3& world) const;
    // The screen point of a world point drawn on this rectangle's canvas.
    glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnHierarchyMoved() override;
    void Reflect(Reflector& r) override;

private:
    // What the setters change: a change of it is a change of the layout.
    struct Shape {
        glm::vec2 anchorMin;
        glm::vec2 anchorMax;
        glm::vec2 pivot;
        glm::vec3 anchoredPosition;
        glm::vec2 sizeDelta;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const { return {_anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta}; }
    // Places the Transform after a setter and reports a change of the shape to the layout.
    void Commit(const Shape& before);

    // Takes a move of the Transform since the last placement into the anchored position.
    void FollowTransform();
    bool TransformMoved() const;

    // Where the last placement put the Transform, under which parent, and the anchors' point it
    // measured from; a copy is placed afresh when it wakes.
    struct Placement {
        bool placed = false;
        Ref<Transform> parent;
        glm::vec3 local{0.0f};
        glm::vec2 anchorPoint{0.0f};
    };
    Placement _placement;

    // The parent's rectangle and the canvas as last looked up, under which parent and tree
    // epoch (UiSystem::treeEpoch).
    mutable Ref<RectTransform> _parentRect;
    mutable const Transform* _parentRectOf = nullptr;
    mutable std::uint64_t _parentRectEpoch = 0;
    mutable Ref<Canvas> _canvas;
    mutable std::uint64_t _canvasEpoch = 0;

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec3 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

// The rectangle of an object, added when it lacks one.
RectTransform& RectOf(GameObject& object);

// What a component that changes an object's layout (a layout group, element or fitter) does when
// it comes or goes: the object's canvas is laid out again.
void MarkLayoutDirtyOf(const GameObject& object);

} // namespace engine
