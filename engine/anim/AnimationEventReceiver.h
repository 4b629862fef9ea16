#pragma once

#include "engine/anim/AnimationClip.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// A component on an animator's object that takes the clips' events. The animator offers each
// event to every receiver on its object, in component order; a receiver answers whether it has
// a handler of that name. An event that no receiver handles is reported as a warning.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

// The named handlers of a receiver: OnAnimationEvent can forward to Invoke.
class AnimationEventHandlers {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    void Add(std::string name, Handler handler) { _handlers[std::move(name)] = std::move(handler); }
    // Runs the handler named by the event; false when there is none.
    bool Invoke(const AnimationEvent& event) const {
        auto found = _handlers.find(event.function);
        if (found == _handlers.end()) {
            return false;
        }
        found->second(event);
        return true;
    }

private:
    std::map<std::string, Handler, std::less<>> _handlers;
};

} // namespace engine
