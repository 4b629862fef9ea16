/*
 * Turns pointer samples into enter, exit, down, drag, up and click calls on components.
 * InputPointerSource gathers the mouse and the touches, and Process hands each sample to
 * ProcessPointer with the state kept under its pointer id. The takers of a press are chosen when
 * the pointer goes down and kept until it comes up, so a drag stays with its object after the
 * pointer has left it. Objects are held through Ref because handlers may destroy them between one
 * call and the next.
 */
#include "engine/ui/PointerDispatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

namespace engine {

// What one pointer has done so far: the objects that took its events and where it went down.
struct PointerDispatch::PointerState {
    bool pressed = false;
    // The innermost hovered object; its ancestors count as entered too.
    Ref<GameObject> enter;
    Ref<GameObject> press; // took the down event
    Ref<GameObject> up;    // takes the up event
    Ref<GameObject> click; // takes the click if the pointer comes up over it
    Ref<GameObject> drag;  // takes the drag events
    bool dragging = false;
    // Set at the down when something takes clicks, and cleared once another object starts a drag.
    bool eligibleForClick = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    // False until the first sample, whose delta is then zero instead of the distance from the
    // origin.
    bool seen = false;
};

void InputPointerSource::Poll(std::vector<PointerSample>& out) {
    PointerSample mouse;
    mouse.id = 0;
    mouse.position = Input::mousePosition();
    mouse.down = Input::GetPointerDown(0);
    mouse.held = Input::GetPointer(0);
    mouse.up = Input::GetPointerUp(0);
    out.push_back(mouse);
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // Id 0 belongs to the mouse sample above; a finger with that id would share its state.
        if (touch.fingerId == 0) {
            continue;
        }
        PointerSample s;
        s.id = touch.fingerId;
        s.position = touch.position;
        s.down = touch.phase == TouchPhase::Began;
        s.up = touch.phase == TouchPhase::Ended;
        // A touch is held from its first frame on, together with down, but in its last frame it is
        // only up.
        s.held = !s.up;
        out.push_back(s);
    }
}

PointerDispatch::PointerDispatch() = default;
PointerDispatch::~PointerDispatch() = default;

// Each pointer in turn, with the state it kept from earlier frames.
void PointerDispatch::Process(std::span<const PointerSample> samples, const UiSystem& ui) {
    for (const PointerSample& sample : samples) {
        auto& state = _pointers[sample.id];
        if (!state) {
            state = std::make_unique<PointerState>();
        }
        ProcessPointer(sample, *state, ui);
    }
}

namespace {

// Lists the object and its ancestors, innermost first; null gives an empty list.
std::vector<GameObject*> Chain(GameObject* object) {
    std::vector<GameObject*> chain;
    for (GameObject* o = object; o;) {
        chain.push_back(o);
        Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return chain;
}

template <class T> void SendTo(GameObject* object, const std::function<void(T&)>& send) {
    if (object) {
        SendUpwards<T>(object, send);
    }
}

// Exit for the objects left, enter for the objects reached, as the hovered object changes:
// a parent stays entered while the pointer moves between its children.
void Hover(GameObject* from, GameObject* to, PointerEventData& e) {
    const std::vector<GameObject*> oldChain = Chain(from);
    const std::vector<GameObject*> newChain = Chain(to);
    const auto contains = [](const std::vector<GameObject*>& chain, GameObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Both lists are gathered before any handler runs, as references that can be checked again,
    // since a handler may destroy objects still waiting in them.
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* o : oldChain) {
        if (!contains(newChain, o)) {
            exits.emplace_back(o);
        }
    }
    // Walked backwards so that parents are entered before their children, while exits run from
    // child to parent.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (!contains(oldChain, *it)) {
            enters.emplace_back(*it);
        }
    }
    const auto fire = [&](GameObject* o, bool enter) {
        // The targets are collected first because a handler may add or remove components, which
        // would upset a loop running over the object's own list.
        std::vector<Ref<Component>> targets;
        for (const auto& component : o->components()) {
            if (enter ? dynamic_cast<IPointerEnterHandler*>(component.get()) != nullptr
                      : dynamic_cast<IPointerExitHandler*>(component.get()) != nullptr) {
                targets.emplace_back(component.get());
            }
        }
        for (const Ref<Component>& target : targets) {
            Component* c = target.get();
            // An earlier handler may have destroyed or disabled this one.
            if (!c || !c->isActiveAndEnabled()) {
                continue;
            }
            if (enter) {
                dynamic_cast<IPointerEnterHandler*>(c)->OnPointerEnter(e);
            } else {
                dynamic_cast<IPointerExitHandler*>(c)->OnPointerExit(e);
            }
        }
    };
    for (const Ref<GameObject>& o : exits) {
        if (GameObject* object = o.get()) {
            fire(object, false);
        }
    }
    for (const Ref<GameObject>& o : enters) {
        if (GameObject* object = o.get()) {
            fire(object, true);
        }
    }
}

} // namespace

// Hover first, then the down, a held pointer's drag, and the up with its click and drag end.
void PointerDispatch::ProcessPointer(const PointerSample& sample, PointerState& state,
                                     const UiSystem& ui) {
    PointerEventData e;
    e.pointerId = sample.id;
    e.position = sample.position;
    e.delta = state.seen ? sample.position - state.lastPosition : glm::vec2(0.0f);
    e.pressPosition = state.pressPosition;
    // Handlers may destroy what the pointer is over; look the hit up again after each of them.
    const Ref<GameObject> hitRef = [&] {
        GameObject* top = ui.RaycastTop(sample.position);
        return top ? Ref<GameObject>(top) : Ref<GameObject>();
    }();
    GameObject* hit = hitRef.get();
    e.pointerCurrentRaycast = hit;

    // The mouse hovers with no button pressed, while a touch hovers only when it is down, held or
    // just coming up.
    const bool hovering = sample.id == 0 || sample.held || sample.down || sample.up;
    GameObject* hoverTarget = hovering ? hit : nullptr;
    if (hoverTarget != state.enter.get()) {
        e.pointerEnter = hoverTarget;
        Hover(state.enter.get(), hoverTarget, e);
        state.enter = hoverTarget ? Ref<GameObject>(hoverTarget) : Ref<GameObject>();
    }
    e.pointerEnter = state.enter.get();
    // Exit and enter handlers have run since the hit was found and may have destroyed it.
    hit = hitRef.get();

    // A second down during a press is ignored, so the takers cannot change halfway through it.
    if (sample.down && !state.pressed) {
        state.pressed = true;
        state.pressPosition = sample.position;
        e.pressPosition = sample.position;
        state.dragging = false;
        // Each kind of event gets its own taker, so a press on a button inside a list can click
        // the button and drag the list.
        GameObject* press = hit ? FindTaker<IPointerDownHandler>(hit) : nullptr;
        GameObject* click = hit ? FindTaker<IPointerClickHandler>(hit) : nullptr;
        GameObject* up = hit ? FindTaker<IPointerUpHandler>(hit) : nullptr;
        GameObject* drag = hit ? FindTaker<IDragHandler>(hit) : nullptr;
        state.press = press ? Ref<GameObject>(press) : Ref<GameObject>();
        state.click = click ? Ref<GameObject>(click) : Ref<GameObject>();
        state.up = up ? Ref<GameObject>(up) : Ref<GameObject>();
        state.drag = drag ? Ref<GameObject>(drag) : Ref<GameObject>();
        state.eligibleForClick = click != nullptr;
        // Falls back to the click taker when nothing takes the down.
        e.pointerPress = press ? press : click;
        e.eligibleForClick = state.eligibleForClick;
        SendTo<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    }

    // The frame of the release sends no drag, even if the pointer moved in it.
    if (state.pressed && sample.held && !sample.up) {
        e.pointerPress = state.press ? state.press.get() : state.click.get();
        if (GameObject* drag = state.drag.get()) {
            // Measured in a straight line from the press point, not along the path: with a
            // threshold of 10, a move of 6 across and 8 down is exactly 10 and begins the drag.
            if (!state.dragging &&
                glm::length(sample.position - state.pressPosition) >= dragThreshold) {
                state.dragging = true;
                e.dragging = true;
                // A drag taken by another object than the press (a list under a button)
                // takes the click away.
                if (drag != state.click.get()) {
                    state.eligibleForClick = false;
                }
                SendTo<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            }
            // The reference is tested again because the begin handler may have destroyed the
            // object. The first drag event follows in the same frame as the begin, and a pointer
            // that rests sends none.
            if (state.dragging && state.drag && e.delta != glm::vec2(0.0f)) {
                e.dragging = true;
                SendTo<IDragHandler>(state.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
            }
        }
    }

    // An up without a recorded press does nothing. The order is up, then click, then end of drag,
    // and the press state is cleared only after all three.
    if (sample.up && state.pressed) {
        hit = hitRef.get();
        e.dragging = state.dragging;
        e.eligibleForClick = state.eligibleForClick;
        SendTo<IPointerUpHandler>(state.up.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        hit = hitRef.get();
        GameObject* clickHere = hit ? FindTaker<IPointerClickHandler>(hit) : nullptr;
        // Takers are compared, not the raw hits: letting go over another child of the same button
        // still clicks, but letting go over a different button does not.
        if (state.eligibleForClick && clickHere && clickHere == state.click.get()) {
            SendTo<IPointerClickHandler>(clickHere,
                                         [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
        if (state.dragging && state.drag) {
            SendTo<IEndDragHandler>(state.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        }
        state.pressed = false;
        state.dragging = false;
        state.press = state.click = state.up = state.drag = Ref<GameObject>();
        // A lifted finger is no longer over anything, so it exits at once; the mouse goes on
        // hovering.
        if (sample.id != 0 && state.enter) {
            e.pointerEnter = nullptr;
            Hover(state.enter.get(), nullptr, e);
            state.enter = Ref<GameObject>();
        }
    }
    // Stored for unpressed samples too, so the next delta covers only the movement since this one.
    state.lastPosition = sample.position;
    state.seen = true;
}

} // namespace engine
