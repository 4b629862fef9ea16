#pragma once

#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Tween;
class World;

// Plays the tweens of one world. Once a frame, after the LateUpdate hooks (and before the
// virtual cameras, which are added after it, so that a camera sees where the tweens put its
// targets), every playing tween advances by the frame's scaled time, or its unscaled time when
// it asks for that. A tween whose target has been destroyed is killed before it moves; a tween
// that completes is killed unless its auto-kill is off. Tweens made during the pass (from a
// callback) first move in the next frame.
class TweenRunner : public WorldSystem {
public:
    // The world's runner; one is added to a world that has none, so tweens work in any world.
    static TweenRunner& Of(World& world);

    void Add(std::shared_ptr<Tween> tween);

    // Kills every tween on the target (an Object, a Material); with complete, each first jumps to
    // its end. Gives how many were killed.
    std::size_t Kill(const void* target, bool complete = false);
    std::size_t KillById(std::string_view id, bool complete = false);
    std::size_t KillAll(bool complete = false);
    bool IsTweening(const void* target) const; // a live tween on it is playing
    std::size_t activeCount() const;           // live tweens, paused ones included

    void OnLateUpdate() override;
    void OnShutdown() override;

private:
    template <class Match> std::size_t KillWhere(Match match, bool complete);
    void Prune();

    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<std::shared_ptr<Tween>> _added; // made during a pass
    bool _updating = false;
};

} // namespace engine
