/*
 * Derives an object's local position from its anchors, pivot and anchored position, and takes a
 * move made directly on the Transform back into the anchored position. A setter first absorbs such
 * a move, notes the shape, changes its fields and hands over to Commit, which places the Transform
 * through Apply and reports a real change to UiSystem. The record in _placement links the two
 * directions: Apply writes it, and TransformMoved compares the Transform with it.
 */
#include "engine/ui/RectTransform.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <glm/geometric.hpp>

namespace engine {

// Reads without storing: after a direct move the stored value is stale, so the position is
// measured from the anchor point of the last placement. With that point at x 50 and the Transform
// now at 80, it gives 30.
glm::vec3 RectTransform::anchoredPosition3D() const {
    if (TransformMoved()) {
        const glm::vec3& local = transform().localPosition();
        return {local.x - _placement.anchorPoint.x, local.y - _placement.anchorPoint.y, local.z};
    }
    return _anchoredPosition;
}

// Under a new parent a different local position does not count as a move, because the recorded
// anchor point belongs to the old parent; Apply then places the object by its anchors.
bool RectTransform::TransformMoved() const {
    return _placement.placed && _placement.parent.get() == transform().parent() &&
           transform().localPosition() != _placement.local;
}

void RectTransform::FollowTransform() {
    if (TransformMoved()) {
        // This must come before the record is updated: once _placement.local matches the
        // Transform, anchoredPosition3D would return the old stored value.
        _anchoredPosition = anchoredPosition3D();
        _placement.local = transform().localPosition();
    }
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - _sizeDelta * _pivot;
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    FollowTransform();
    const Shape before = shape();
    _anchorMin = v;
    Commit(before);
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    FollowTransform();
    const Shape before = shape();
    _anchorMax = v;
    Commit(before);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    FollowTransform();
    const Shape before = shape();
    _anchorMin = min;
    _anchorMax = max;
    Commit(before);
}

// The anchored position now refers to the new pivot. With both anchors on one point, a 100 wide
// rectangle going from pivot 0.5 to 0 keeps its Transform in place but spans 0 to 100 instead of
// -50 to 50.
void RectTransform::SetPivot(glm::vec2 v) {
    FollowTransform();
    const Shape before = shape();
    _pivot = v;
    Commit(before);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // Without this, a pending move of the Transform would be taken in by Apply during Commit and
    // overwrite the value set below.
    FollowTransform();
    const Shape before = shape();
    _anchoredPosition.x = v.x;
    _anchoredPosition.y = v.y;
    Commit(before);
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
    FollowTransform();
    const Shape before = shape();
    _anchoredPosition = v;
    Commit(before);
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    FollowTransform();
    const Shape before = shape();
    _sizeDelta = v;
    Commit(before);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    FollowTransform();
    const Shape before = shape();
    // Moves the lower-left edges and keeps the upper-right ones: size 100, pivot 0.5 and position
    // 0 give an offsetMin of -50; setting -30 makes offset 20, size 80 and position 10, so
    // offsetMax stays 50.
    const glm::vec2 offset = v - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition.x += offset.x * (1.0f - _pivot.x);
    _anchoredPosition.y += offset.y * (1.0f - _pivot.y);
    Commit(before);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    FollowTransform();
    const Shape before = shape();
    const glm::vec2 offset = v - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition.x += offset.x * _pivot.x;
    _anchoredPosition.y += offset.y * _pivot.y;
    Commit(before);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    FollowTransform();
    const Shape before = shape();
    const UiRect parent = parentRect();
    const float span =
        (axis == 0 ? parent.width : parent.height) * (_anchorMax[axis] - _anchorMin[axis]);
    // A parent 800 wide with anchors at 0.25 and 0.75 already spans 400, so a size of 300 stores
    // -100. Without a parent rectangle the span is 0.
    _sizeDelta[axis] = size - span;
    Commit(before);
}

void RectTransform::Stretch(glm::vec2 min, glm::vec2 max) {
    FollowTransform();
    const Shape before = shape();
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _anchoredPosition.x = 0.0f;
    _anchoredPosition.y = 0.0f;
    _sizeDelta = {0.0f, 0.0f};
    // Both setters work from the zeroed rectangle and commit on their own; the last Commit
    // compares with the shape before the reset, so a change of the anchors alone is still
    // reported.
    SetOffsetMin(min);
    SetOffsetMax(max);
    Commit(before);
}

void RectTransform::Commit(const Shape& before) {
    Apply();
    if (shape() != before) {
        UiSystem::LayoutChanged(*this);
    }
}

void RectTransform::MarkLayoutDirty() {
    if (Canvas* c = canvas()) {
        c->MarkLayoutDirty();
    }
}

RectTransform* RectTransform::parentRectTransform() const {
    // Asked for in every walk of a frame: kept until the parent or an interface tree changes
    // (a rectangle that comes or goes moves the epoch on).
    const Transform* parent = transform().parent();
    const std::uint64_t epoch = UiSystem::treeEpoch();
    if (parent != _parentRectOf || epoch != _parentRectEpoch) {
        _parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
        _parentRectOf = parent;
        _parentRectEpoch = epoch;
    }
    return _parentRect.get();
}

UiRect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : UiRect{};
}

UiRect RectTransform::rect() const {
    const UiRect parent = parentRect();
    // The parent's size is worked out the same way, up the tree. Full stretch in a parent 800 wide
    // with a size delta of -20 and pivot 0.5 gives width 780 from x -390.
    const glm::vec2 span = (_anchorMax - _anchorMin) * parent.size();
    const glm::vec2 size = span + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    const Canvas* own = GetComponent<Canvas>();
    if (own && own->isRootCanvas()) {
        return; // the canvas places itself from the screen or its camera
    }
    FollowTransform();
    const UiRect parent = parentRect();
    const glm::vec2 anchorLow = parent.min() + _anchorMin * parent.size();
    const glm::vec2 anchorHigh = parent.min() + _anchorMax * parent.size();
    // Between spread anchors the pivot chooses the point: anchors at x -200 and 200 give -200 for
    // pivot 0 and 0 for pivot 0.5.
    const glm::vec2 anchorPoint = anchorLow + (anchorHigh - anchorLow) * _pivot;
    const glm::vec3 local(anchorPoint + glm::vec2(_anchoredPosition), _anchoredPosition.z);
    if (transform().localPosition() != local) {
        transform().SetLocalPosition(local);
    }
    _placement.placed = true;
    _placement.parent = transform().parent();
    _placement.local = transform().localPosition();
    _placement.anchorPoint = anchorPoint;
}

void RectTransform::Awake() {
    _placement = Placement{}; // a copy's placement was its original's
    Apply();
}

void RectTransform::OnEnable() {
    MarkLayoutDirty();
    UiSystem::TreeChanged(*this);
}

void RectTransform::OnDisable() {
    MarkLayoutDirty();
    UiSystem::TreeChanged(*this);
}

void RectTransform::OnHierarchyMoved() {
    // The canvas it left cannot be found from here any more: every canvas is laid out again.
    UiSystem::TreeChanged(*this, true);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const UiRect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Canvas* RectTransform::canvas() const {
    // Asked for by every hit test and text of a frame: kept until an interface tree changes (a
    // move in the tree, a canvas that comes or goes).
    if (_canvasEpoch == UiSystem::treeEpoch()) {
        if (Canvas* cached = _canvas.get()) {
            return cached;
        }
    }
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (Canvas* c = t->GetComponent<Canvas>()) {
            // The search goes on past a nested canvas: each one found replaces the last until a
            // root canvas ends the walk. Without a root the topmost one is kept.
            found = c;
            if (c->isRootCanvas()) {
                break;
            }
        }
    }
    _canvas = found;
    _canvasEpoch = UiSystem::treeEpoch();
    return found;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    glm::vec3 hit;
    if (!ScreenPointToWorldPoint(screen, hit)) {
        return false;
    }
    const glm::vec3 p = transform().InverseTransformPoint(hit);
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ScreenPointToWorldPoint(glm::vec2 screen, glm::vec3& world) const {
    const Canvas* c = canvas();
    glm::vec3 origin(screen, -1.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (c) {
        const auto ray = c->ScreenPointToRay(screen);
        origin = ray.first;
        direction = ray.second;
    }
    const Transform& t = transform();
    const glm::vec3 normal = t.forward();
    const glm::vec3 planePoint = t.position();
    const float denom = glm::dot(direction, normal);
    if (std::abs(denom) < 1e-8f) {
        return false;
    }
    const float distance = glm::dot(planePoint - origin, normal) / denom;
    // The distance may be negative without a camera: with no canvas, a plane at z -5 and the ray's
    // origin at z -1 give -4, and the point still counts as a hit.
    if (distance < 0.0f && c && c->usesCamera()) {
        return false; // behind the camera
    }
    world = origin + direction * distance;
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

glm::vec2 RectTransform::WorldToScreenPoint(const glm::vec3& world) const {
    const Canvas* c = canvas();
    return c ? c->WorldToScreenPoint(world) : glm::vec2(world);
}

void RectTransform::Reflect(Reflector& r) {
    // Takes in a direct move first, so that the reflected anchored position matches where the
    // object stands.
    FollowTransform();
    r.Field("anchorMin", _anchorMin);
    r.Field("anchorMax", _anchorMax);
    r.Field("pivot", _pivot);
    r.Field("anchoredPosition", _anchoredPosition);
    r.Field("sizeDelta", _sizeDelta);
}

void MarkLayoutDirtyOf(const GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        rt->MarkLayoutDirty();
    }
}

RectTransform& RectOf(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        return *rt;
    }
    return *object.AddComponent<RectTransform>();
}

} // namespace engine
