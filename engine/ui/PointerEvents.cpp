/*
 * Routes the eight pointer events of an EventTrigger to listeners kept in one array, where the
 * event type's value is the index for adding, reaching and firing them.
 */
#include "engine/ui/PointerEvents.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// The numbers follow the order of PointerEventType, which also indexes _events; a new type needs
// an entry here and a larger array.
constexpr EnumEntry TYPE_NAMES[] = {{"PointerEnter", 0}, {"PointerExit", 1},  {"PointerDown", 2},
                                    {"PointerUp", 3},    {"PointerClick", 4}, {"BeginDrag", 5},
                                    {"Drag", 6},         {"EndDrag", 7}};

} // namespace

std::span<const EnumEntry> EnumNames(PointerEventType) {
    return TYPE_NAMES;
}

void EventTrigger::AddListener(PointerEventType type, const void* key, Handler handler) {
    listeners(type).Add(key, std::move(handler));
}

void EventTrigger::RemoveListeners(const void* key) {
    for (auto& event : _events) {
        event.event->RemoveAll(key);
    }
}

Event<PointerEventData&>& EventTrigger::listeners(PointerEventType type) {
    return *_events[static_cast<int>(type)].event;
}

void EventTrigger::Fire(PointerEventType type, PointerEventData& e) {
    _events[static_cast<int>(type)].Keep()->Invoke(e);
}

} // namespace engine
