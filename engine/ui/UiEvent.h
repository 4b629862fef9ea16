#pragma once

#include "engine/core/Event.h"

#include <memory>

namespace engine {

// The storage of a control's event. A handler may destroy the control that raises the event
// (a close button destroying its window): the control invokes through `Keep()`, which holds the
// event alive until the invoke returns. Controls expose it as `Event<...>& onClick = *box.event`.
template <class... Args> struct UiEvent {
    std::shared_ptr<Event<Args...>> event = std::make_shared<Event<Args...>>();
    std::shared_ptr<Event<Args...>> Keep() const { return event; }
};

} // namespace engine
