#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// What a pointer handler hears: where the pointer is (screen pixels, origin bottom left), how
// far it moved since the last event, where it went down, and which objects it is over and
// pressed.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    GameObject* pointerEnter = nullptr; // the object under the pointer (the hit graphic's)
    GameObject* pointerPress = nullptr; // the object that took the press
    GameObject* pointerCurrentRaycast = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false; // a handler may mark the event as taken
};

// A component takes a pointer event by implementing the matching interface. The event goes
// to the hit object or, when it has no taker, to the nearest ancestor with one.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The pointer events an EventTrigger listens for.
enum class PointerEventType { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };
std::span<const EnumEntry> EnumNames(PointerEventType);

// Holds listeners for pointer events on its object, for code that wires them at run time
// (the control windows hang their press and release handlers here).
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Handler = std::function<void(PointerEventData&)>;

    EventTrigger() = default;
    EventTrigger(const EventTrigger&) : Component() {} // listeners are not copied with the object

    // Listeners under a key (usually the owner's address), removed with RemoveListeners(key).
    void AddListener(PointerEventType type, const void* key, Handler handler);
    void RemoveListeners(const void* key);
    Event<PointerEventData&>& listeners(PointerEventType type);

    void OnPointerEnter(PointerEventData& e) override { Fire(PointerEventType::Enter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(PointerEventType::Exit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(PointerEventType::Down, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(PointerEventType::Up, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(PointerEventType::Click, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(PointerEventType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(PointerEventType::EndDrag, e); }

private:
    void Fire(PointerEventType type, PointerEventData& e);
    UiEvent<PointerEventData&> _events[8];
};

// Sends an event to the first enabled component of `T` on the object or, failing that, up its
// ancestors; gives the object that took it (null when none did).
template <class T> GameObject* SendUpwards(GameObject* object, const std::function<void(T&)>& send);
// The object that would take an event of `T` starting from `object`.
template <class T> GameObject* FindTaker(GameObject* object);

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T> GameObject* FindTaker(GameObject* object) {
    for (GameObject* o = object; o;) {
        for (const auto& component : o->components()) {
            if (dynamic_cast<T*>(component.get()) && component->isActiveAndEnabled()) {
                return o;
            }
        }
        Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

template <class T>
GameObject* SendUpwards(GameObject* object, const std::function<void(T&)>& send) {
    GameObject* taker = FindTaker<T>(object);
    if (!taker) {
        return nullptr;
    }
    // Handlers may add or remove components; walk a snapshot that is checked as it goes.
    std::vector<Ref<Component>> targets;
    for (const auto& component : taker->components()) {
        if (dynamic_cast<T*>(component.get())) {
            targets.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& target : targets) {
        if (Component* c = target.get(); c && c->isActiveAndEnabled()) {
            send(*dynamic_cast<T*>(c));
        }
    }
    return taker;
}

} // namespace engine
