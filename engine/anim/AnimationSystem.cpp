#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// Finds the world's system or adds one.
AnimationSystem& AnimationSystem::Of(World& world) {
    if (AnimationSystem* system = world.GetSystem<AnimationSystem>()) {
        return *system;
    }
    return world.AddSystem<AnimationSystem>();
}

// Joins an animator (once).
void AnimationSystem::Add(Animator& animator) {
    for (const Ref<Animator>& entry : _animators) {
        if (entry.get() == &animator) {
            return;
        }
    }
    _animators.emplace_back(&animator);
}

// Takes an animator out; during a pass its entry is only emptied.
void AnimationSystem::Remove(Animator& animator) {
    for (Ref<Animator>& entry : _animators) {
        if (entry.get() == &animator) {
            entry = Ref<Animator>();
        }
    }
    if (!_updating) {
        std::erase_if(_animators, [](const Ref<Animator>& entry) { return !entry; });
    }
}

// Counts the live entries.
std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(_animators.begin(), _animators.end(),
                      [](const Ref<Animator>& entry) { return bool(entry); }));
}

// Advances every enabled animator by its clock's frame time.
void AnimationSystem::OnLateUpdate() {
    _updating = true;
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i].get();
        if (animator == nullptr || !animator->isActiveAndEnabled()) {
            continue;
        }
        float delta = animator->updateMode() == AnimatorUpdateMode::UnscaledTime
                          ? Time::unscaledDeltaTime()
                          : Time::deltaTime();
        world().CallHook(*animator, "Animator", [&] { animator->Evaluate(delta); });
    }
    _updating = false;
    std::erase_if(_animators, [](const Ref<Animator>& entry) { return !entry; });
}

} // namespace engine
