/*
 * Scrolls a content rectangle inside a viewport by dragging, inertia and scrollbars. OnBeginDrag
 * records where pointer and content start, OnDrag places the content from there, and after release
 * Advance lets it glide or spring back in LateUpdate. These paths and the normalized setters end
 * in SetContentPosition, which respects locked axes, refreshes the bars and tells listeners.
 * Bounds are compared in the viewport's own space, with CalculateOffset giving the correction back
 * to the edges. The _updatingBars flag breaks the loop between content and bars.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr EnumEntry MOVEMENT_NAMES[] = {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};

// How far content goes when pulled `overStretch` past an edge of a view `viewSize` long: less
// and less the further it is pulled, never past the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // A pull of 100 in a view 200 long moves about 43: 100 * 0.55 / 200 is 0.275, and 1 - 1 /
    // 1.275 is about 0.216 of the view.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}

} // namespace

std::span<const EnumEntry> EnumNames(MovementType) {
    return MOVEMENT_NAMES;
}

// Velocity, drag state and change listeners are not taken over from the original. The references
// are copied as they stand, and OnCloned remaps them.
ScrollView::ScrollView(const ScrollView& other)
    : Component(other), IPointerDownHandler(other), IBeginDragHandler(other), IDragHandler(other),
      IEndDragHandler(other), horizontal(other.horizontal), vertical(other.vertical),
      movementType(other.movementType), elasticity(other.elasticity), inertia(other.inertia),
      decelerationRate(other.decelerationRate), _content(other._content),
      _viewport(other._viewport), _verticalScrollbar(other._verticalScrollbar),
      _horizontalScrollbar(other._horizontalScrollbar) {}

ScrollView::~ScrollView() = default;

RectTransform* ScrollView::viewport() const {
    return _viewport ? _viewport.get() : GetComponent<RectTransform>();
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = _verticalScrollbar.get()) {
        old->onValueChanged.RemoveAll(this);
    }
    _verticalScrollbar.Set(bar);
    Listen(bar, true);
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = _horizontalScrollbar.get()) {
        old->onValueChanged.RemoveAll(this);
    }
    _horizontalScrollbar.Set(bar);
    Listen(bar, false);
}

void ScrollView::Listen(Scrollbar* bar, bool verticalBar) {
    if (!bar) {
        return;
    }
    // Enabling wires a bar that a setter may have wired already, so the old listeners go first.
    // This drops the listeners of both axes, so one bar cannot drive both.
    bar->onValueChanged.RemoveAll(this);
    if (verticalBar) {
        bar->onValueChanged.Add(this, &ScrollView::OnScrollbarVertical);
    } else {
        bar->onValueChanged.Add(this, &ScrollView::OnScrollbarHorizontal);
    }
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const RectTransform* view = viewport();
    if (!view) {
        return {};
    }
    const UiRect r = view->rect();
    return {r.min(), r.max()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    const RectTransform* content = _content.get();
    const RectTransform* view = viewport();
    if (!content || !view) {
        return {};
    }
    Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec3& corner : content->GetWorldCorners()) {
        const glm::vec3 p = view->transform().InverseTransformPoint(corner);
        b.min = glm::min(b.min, glm::vec2(p));
        b.max = glm::max(b.max, glm::vec2(p));
    }
    // Content smaller than the view is treated as the view's size about its pivot, so a short
    // list rests at its top instead of being pushed about.
    const Bounds v = ViewBounds();
    const glm::vec2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // A view 400 tall with content 100 tall and pivot y 1 has an excess of 300, all added
        // below, so the top edge stays.
        const float excess = (v.max[axis] - v.min[axis]) - (b.max[axis] - b.min[axis]);
        if (excess > 0.0f) {
            b.min[axis] -= excess * pivot[axis];
            b.max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return b;
}

glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        // delta is a move not made yet. With the view at 0 to 100 and content at -50 to 150, a
        // delta of 60 puts the low end at 10, so the correction is -10. The padding in
        // ContentBounds keeps both ends from showing a gap at once.
        const float low = c.min[axis] + delta[axis];
        const float high = c.max[axis] + delta[axis];
        if (low > v.min[axis] + 1e-4f) {
            offset[axis] = v.min[axis] - low;
        } else if (high < v.max[axis] - 1e-4f) {
            offset[axis] = v.max[axis] - high;
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 position) {
    RectTransform* content = _content.get();
    if (!content) {
        return;
    }
    glm::vec2 current = content->anchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateScrollbars();
        _changed.Keep()->Invoke(normalizedPosition());
    }
}

glm::vec2 ScrollView::normalizedPosition() const {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = (c.max[axis] - c.min[axis]) - (v.max[axis] - v.min[axis]);
        if (room <= 1e-4f) {
            // With nothing to scroll there is no fraction: content that has slid below the view's
            // low edge counts as 1, otherwise 0.
            out[axis] = v.min[axis] > c.min[axis] + 1e-4f ? 1.0f : 0.0f;
            continue;
        }
        // 0 shows the content's low end and 1 its high end: a view at 0 to 100 on content at -200
        // to 100 has room 200 and gives 1. Content pulled past an edge gives values outside 0 to
        // 1.
        out[axis] = (v.min[axis] - c.min[axis]) / room;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float room = (c.max.y - c.min.y) - (v.max.y - v.min.y);
    const float wanted = v.min.y - value * room; // where the content's bottom must be
    RectTransform* content = _content.get();
    if (!content || room <= 0.0f) {
        return;
    }
    const bool was = vertical;
    // The lock is lifted for the move, since SetContentPosition would otherwise hold the axis; a
    // bar or code can thus scroll an axis that dragging cannot.
    vertical = true;
    SetContentPosition(content->anchoredPosition() + glm::vec2(0.0f, wanted - c.min.y));
    vertical = was;
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float room = (c.max.x - c.min.x) - (v.max.x - v.min.x);
    const float wanted = v.min.x - value * room;
    RectTransform* content = _content.get();
    if (!content || room <= 0.0f) {
        return;
    }
    const bool was = horizontal;
    horizontal = true;
    SetContentPosition(content->anchoredPosition() + glm::vec2(wanted - c.min.x, 0.0f));
    horizontal = was;
}

void ScrollView::UpdateScrollbars() {
    if (_updatingBars) {
        return;
    }
    // While this is set the bar handlers ignore changes, so writing to a bar does not scroll the
    // content back.
    _updatingBars = true;
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const glm::vec2 normalized = normalizedPosition();
    const auto update = [&](Scrollbar* bar, int axis) {
        if (!bar) {
            return;
        }
        const float contentSize = c.max[axis] - c.min[axis];
        bar->SetSize(contentSize > 0.0f ? (v.max[axis] - v.min[axis]) / contentSize : 1.0f);
        bar->SetValueWithoutNotify(normalized[axis]);
    };
    update(_horizontalScrollbar.get(), 0);
    update(_verticalScrollbar.get(), 1);
    _updatingBars = false;
}

void ScrollView::OnScrollbarVertical(float v) {
    if (!_updatingBars) {
        // Keeps UpdateScrollbars from writing to the bars while one of them is moving the content.
        _updatingBars = true;
        SetVerticalNormalizedPosition(v);
        _updatingBars = false;
    }
}

void ScrollView::OnScrollbarHorizontal(float v) {
    if (!_updatingBars) {
        _updatingBars = true;
        SetHorizontalNormalizedPosition(v);
        _updatingBars = false;
    }
}

void ScrollView::OnPointerDown(PointerEventData&) {
    _velocity = {0.0f, 0.0f};
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = viewport();
    if (!view || !_content) {
        return;
    }
    // From where the pointer went down, so the content stays under the finger.
    glm::vec2 local;
    if (!view->ScreenPointToLocalPoint(e.pressPosition, local)) {
        return;
    }
    _pointerStart = local;
    _contentStart = _content->anchoredPosition();
    _previousPosition = _contentStart;
    _velocity = {0.0f, 0.0f};
    _dragging = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* view = viewport();
    if (!_dragging || !view || !_content) {
        return;
    }
    glm::vec2 local;
    if (!view->ScreenPointToLocalPoint(e.position, local)) {
        return;
    }
    // Measured from the start of the drag, not added up event by event, so no error gathers.
    glm::vec2 position = _contentStart + (local - _pointerStart);
    const glm::vec2 offset = CalculateOffset(position - _content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds v = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // The offset has just put the content at the edge; part of the overshoot is given
                // back. 100 past the low edge of a view 200 long gives offset -100 and leaves the
                // content about 43 past it.
                position[axis] -= RubberDelta(offset[axis], v.max[axis] - v.min[axis]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollView::OnEnable() {
    Listen(_verticalScrollbar.get(), true);
    Listen(_horizontalScrollbar.get(), false);
    UpdateScrollbars();
}

void ScrollView::OnDisable() {
    if (Scrollbar* bar = _verticalScrollbar.get()) {
        bar->onValueChanged.RemoveAll(this);
    }
    if (Scrollbar* bar = _horizontalScrollbar.get()) {
        bar->onValueChanged.RemoveAll(this);
    }
    // A view disabled in mid-drag comes back at rest.
    _dragging = false;
    _velocity = {0.0f, 0.0f};
}

void ScrollView::LateUpdate() {
    // Unscaled time keeps scrolling going while the game's time is slowed or stopped.
    Advance(Time::unscaledDeltaTime());
}

void ScrollView::Advance(float dt) {
    RectTransform* content = _content.get();
    if (!content || dt <= 0.0f) {
        return;
    }
    const glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
    glm::vec2 position = content->anchoredPosition();
    if (!_dragging && (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f))) {
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis],
                                                   speed, elasticity, Mathf::INFINITY_F, dt);
                if (std::abs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                _velocity[axis] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, a speed of 1000 is 500 after half a second.
                _velocity[axis] *= std::pow(decelerationRate, dt);
                // Decay alone would approach zero without reaching it, moving the content a little
                // each frame.
                if (std::abs(_velocity[axis]) < 1.0f) {
                    _velocity[axis] = 0.0f;
                }
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - content->anchoredPosition());
        }
        SetContentPosition(position);
    }
    if (_dragging && inertia) {
        const glm::vec2 frameVelocity = (content->anchoredPosition() - _previousPosition) / dt;
        // Smooths over frames: with dt 0.02 the velocity goes a fifth of the way to this frame's,
        // so 0 towards 500 becomes 100. Holding the pointer still lets it fade before release, and
        // the cap prevents overshoot in frames longer than 0.1 seconds.
        _velocity = _velocity + (frameVelocity - _velocity) * std::min(1.0f, dt * 10.0f);
    }
    _previousPosition = content->anchoredPosition();
}

void ScrollView::Reflect(Reflector& r) {
    r.Field("content", _content);
    r.Field("viewport", _viewport);
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    r.Field("movementType", movementType);
    r.Field("elasticity", elasticity);
    r.Field("inertia", inertia);
    r.Field("decelerationRate", decelerationRate);
    r.Field("verticalScrollbar", _verticalScrollbar);
    r.Field("horizontalScrollbar", _horizontalScrollbar);
}

void ScrollView::OnCloned(const CloneMap& map) {
    // The copied references are remapped through the clone map, so that a scroll view cloned with
    // its parts works with its own content, viewport and bars.
    _content.Remap(map);
    _viewport.Remap(map);
    _verticalScrollbar.Remap(map);
    _horizontalScrollbar.Remap(map);
}

} // namespace engine
