#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvent.h"

#include <span>

namespace engine {

// How content may move past the edges of its view: freely, springing back (elastic), or not
// at all (clamped).
enum class MovementType { Unrestricted, Elastic, Clamped };
std::span<const EnumEntry> EnumNames(MovementType);

// A view that the player drags to move its content (a list of 50 items, say). The viewport
// (the view's own rectangle unless set) should carry a RectMask so that the content is clipped
// to it. Past an edge an elastic view gives with a rubber band and springs back in about
// `elasticity` seconds when let go; with inertia the content glides on after a flick, slowing
// by `decelerationRate` per second. Scroll bars follow the position and move it.
class ScrollView : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ScrollView() = default;
    ScrollView(const ScrollView& other);
    ~ScrollView() override;

    RectTransform* content() const { return _content.get(); }
    void SetContent(RectTransform* rt) { _content.Set(rt); }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt) { _viewport.Set(rt); }
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    void SetVerticalScrollbar(Scrollbar* bar);
    void SetHorizontalScrollbar(Scrollbar* bar);

    // 0 at the bottom (left), 1 at the top (right) of the content.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    void SetVerticalNormalizedPosition(float v);
    void SetHorizontalNormalizedPosition(float v);
    glm::vec2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {0.0f, 0.0f}; }
    bool dragging() const { return _dragging; }

private:
    UiEvent<glm::vec2> _changed;

public:
    Event<glm::vec2>& onValueChanged = *_changed.event;

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override;

    // Moves on by one frame of `deltaTime` seconds: springs back, glides, updates scroll bars.
    void Advance(float deltaTime);

private:
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    Bounds ContentBounds() const; // in the viewport's space, grown to the view when smaller
    Bounds ViewBounds() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    void UpdateScrollbars();
    void OnScrollbarVertical(float v);
    void OnScrollbarHorizontal(float v);
    void Listen(Scrollbar* bar, bool verticalBar);

    ObjectRef<RectTransform> _content;
    ObjectRef<RectTransform> _viewport;
    ObjectRef<Scrollbar> _verticalScrollbar;
    ObjectRef<Scrollbar> _horizontalScrollbar;
    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _previousPosition{0.0f};
    bool _updatingBars = false;
};

} // namespace engine
