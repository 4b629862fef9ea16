#pragma once

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// A receiver that takes every clip event of its object's animator and counts it by handler
// name: the showcase scenes and tests read the counts to see the events fire once per pass.
class AnimationEventCounter : public Component, public AnimationEventReceiver {
public:
    bool OnAnimationEvent(const AnimationEvent& event) override;

    std::uint64_t total() const { return _total; }
    std::uint64_t CountOf(const std::string& function) const;
    const std::map<std::string, std::uint64_t>& counts() const { return _counts; }

private:
    std::map<std::string, std::uint64_t> _counts;
    std::uint64_t _total = 0;
};

} // namespace engine
