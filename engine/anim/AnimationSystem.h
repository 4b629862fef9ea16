#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class World;

// Runs the animators of one world after the LateUpdate hooks, in the order they were enabled,
// each on its own clock (scaled or unscaled frame time). Animators join when enabled and leave
// when disabled; an animator enabled during the pass runs from the next frame.
class AnimationSystem : public WorldSystem {
public:
    // The world's animation system; one is added when the world has none yet (a world made by a
    // test), so that an animator always runs. The executable adds it at world set-up, in the
    // order of the late-update systems.
    static AnimationSystem& Of(World& world);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t animatorCount() const; // enabled animators

    void OnLateUpdate() override;

private:
    std::vector<Ref<Animator>> _animators; // empty entries where one left during a pass
    bool _updating = false;
};

} // namespace engine
