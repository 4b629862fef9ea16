#include "engine/anim/AnimationEventCounter.h"

namespace engine {

// Counts the event under its handler's name.
bool AnimationEventCounter::OnAnimationEvent(const AnimationEvent& event) {
    ++_counts[event.function];
    ++_total;
    return true;
}

// How often the named event came.
std::uint64_t AnimationEventCounter::CountOf(const std::string& function) const {
    auto found = _counts.find(function);
    return found == _counts.end() ? 0 : found->second;
}

} // namespace engine
