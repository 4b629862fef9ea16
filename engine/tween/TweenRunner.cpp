/*
 * Keeps the list of a world's tweens and moves them once a frame in OnLateUpdate. Since tween
 * callbacks can add or kill tweens at any point of that pass, _updating makes Add collect
 * newcomers in _added and makes the kill functions leave dead entries in place; Prune then settles
 * both at the end. Tweens owned by a sequence are passed over throughout, because the sequence
 * moves them.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

TweenRunner& TweenRunner::Of(World& world) {
    if (TweenRunner* runner = world.GetSystem<TweenRunner>()) {
        return *runner;
    }
    return world.AddSystem<TweenRunner>();
}

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    if (!tween) {
        return;
    }
    (_updating ? _added : _tweens).push_back(std::move(tween));
}

template <class Match> std::size_t TweenRunner::KillWhere(Match match, bool complete) {
    // Killing runs callbacks that may make or kill tweens; walk a copy.
    std::vector<std::shared_ptr<Tween>> all = _tweens;
    all.insert(all.end(), _added.begin(), _added.end());
    std::size_t killed = 0;
    for (const std::shared_ptr<Tween>& tween : all) {
        // Tested at each turn, since a callback from an earlier kill may have ended this tween or
        // put it into a sequence.
        if (tween->isActive() && !tween->isNested() && match(*tween)) {
            tween->Kill(complete);
            ++killed;
        }
    }
    // During a pass OnLateUpdate walks _tweens by index, so removal has to wait for its own Prune.
    if (!_updating) {
        Prune();
    }
    return killed;
}

std::size_t TweenRunner::Kill(const void* target, bool complete) {
    // Tweens without a target have a null key, so a null target would match every one of them.
    if (target == nullptr) {
        return 0;
    }
    return KillWhere([target](const Tween& t) { return t.targetKey() == target; }, complete);
}

std::size_t TweenRunner::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const Tween& t) { return t.id() == id; }, complete);
}

std::size_t TweenRunner::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenRunner::IsTweening(const void* target) const {
    const auto on = [target](const std::shared_ptr<Tween>& t) {
        return t->targetKey() == target && t->isPlaying() && !t->isNested();
    };
    return target != nullptr && (std::any_of(_tweens.begin(), _tweens.end(), on) ||
                                 std::any_of(_added.begin(), _added.end(), on));
}

// A completed tween with auto-kill off still counts here until it is killed, though IsTweening no
// longer reports it.
std::size_t TweenRunner::activeCount() const {
    const auto live = [](const std::shared_ptr<Tween>& t) {
        return t->isActive() && !t->isNested();
    };
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), live) +
                                    std::count_if(_added.begin(), _added.end(), live));
}

void TweenRunner::OnLateUpdate() {
    const TimeState& time = world().timeState();
    const float scaled = static_cast<float>(time.deltaTime);
    const float unscaled = static_cast<float>(time.unscaledDeltaTime);
    _updating = true;
    // The list only grows at its end during the pass (into _added), so indices stay valid.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        Tween& tween = *_tweens[i];
        if (!tween.isActive() || tween.isNested()) {
            continue;
        }
        if (tween.TargetLost()) {
            tween.Kill(false);
            continue;
        }
        tween.Advance(tween.unscaledTime() ? unscaled : scaled);
        // A callback inside Advance may already have killed the tween. Completion has run by now,
        // so the kill is made without complete.
        if (tween.isActive() && tween.isComplete() && tween.autoKill()) {
            tween.Kill(false);
        }
    }
    _updating = false;
    Prune();
}

void TweenRunner::Prune() {
    // Tweens moved over from _added are not filtered: one already killed or nested is skipped by
    // the next pass and removed after it.
    std::erase_if(_tweens,
                  [](const std::shared_ptr<Tween>& t) { return !t->isActive() || t->isNested(); });
    for (std::shared_ptr<Tween>& tween : _added) {
        _tweens.push_back(std::move(tween));
    }
    _added.clear();
}

// The objects are gone by now, so no callback may run: the tweens are dropped as they are.
void TweenRunner::OnShutdown() {
    _tweens.clear();
    _added.clear();
}

} // namespace engine
