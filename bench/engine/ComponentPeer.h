#pragma once

// The peer of the component hooks: plain objects behind an interface with the same two calls.
// Their class is defined in ComponentPeer.cpp, out of sight of the benchmark's loop, so that the
// compiler cannot devirtualise or inline the calls there: the loop makes one indirect call per
// object and hook, as the world's hook pass does.

#include <cstdint>
#include <memory>

namespace engine::bench {

class Ticked {
public:
    virtual ~Ticked() = default;
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;
};

// A counter object like the benchmark's Spinner component.
std::unique_ptr<Ticked> MakePlainSpinner();

} // namespace engine::bench
