/*
 * Carries a tween through its delay, passes and completion, and tells its callbacks. Advance adds
 * frame time and Goto takes an absolute time; both lead to MoveTo, which starts the tween if
 * needed, splits the position into a pass and a time within it, and hands eased progress to the
 * subclass's Render. The position excludes the delay and runs on across passes. Callbacks may kill
 * the tween, so _killed is tested again after them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Frame clocks that add up 1/60 or 0.1 fall a hair short of round times; a delay or an end this
// close counts as reached, so that a 1 s tween ends in the 60th frame and not the 61st.
constexpr double TIME_TOLERANCE = 1e-5;
constexpr std::array<EnumEntry, 2> LOOP_TYPE_NAMES{{{"Restart", 0}, {"Yoyo", 1}}};
} // namespace

std::span<const EnumEntry> EnumNames(LoopType) {
    return LOOP_TYPE_NAMES;
}

Tween::Tween(float duration) : _duration(std::max(0.0f, duration)) {}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

// Replaces whatever SetTargetKey set up, as SetTargetKey does in turn: TargetLost asks the Ref
// first and the alive function only without one. A null target leaves neither, and such a tween
// does not count as lost.
Tween& Tween::SetTarget(Object* target) {
    _targetKey = target;
    _targetAlive = nullptr;
    if (target != nullptr) {
        _target = Ref<Object>(target);
    } else {
        _target.reset();
    }
    return *this;
}

Tween& Tween::SetTargetKey(const void* key, std::function<bool()> alive) {
    _target.reset();
    _targetKey = key;
    _targetAlive = std::move(alive);
    return *this;
}

// A delay set after the tween began changes nothing.
Tween& Tween::SetDelay(float seconds) {
    if (!_started) {
        _delay = std::max(0.0f, seconds);
        _delayLeft = _delay;
    }
    return *this;
}

// Any negative count means endless and is stored as -1; zero becomes one pass.
Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = type;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    _curve.reset();
    return *this;
}

// A curve takes precedence over the named ease until SetEase(Ease) drops it.
Tween& Tween::SetEase(AnimationCurve curve) {
    _curve = std::move(curve);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    _unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    _onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    _onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    _onKill = std::move(callback);
    return *this;
}

bool Tween::TargetLost() const {
    if (_target) {
        return !*_target;
    }
    return _targetAlive && !_targetAlive();
}

// An endless tween of zero duration still has a total of 0, so it can complete.
double Tween::totalDuration() const {
    if (_loops < 0 && _duration > 0.0f) {
        return ENDLESS;
    }
    return static_cast<double>(_duration) * std::max(1, _loops);
}

// The pass a position falls in and the time into that pass; the very end belongs to the last
// pass, at its end.
void Tween::Split(double position, int& loop, double& local) const {
    const double total = totalDuration();
    if (_duration <= 0.0f) {
        loop = 0;
        local = 0.0;
        return;
    }
    // Without this case, position 3 of three 1 s passes would become the start of a fourth; it is
    // pass 2 at 1 s.
    if (position >= total) {
        loop = std::max(1, _loops) - 1;
        local = _duration;
        return;
    }
    const double passes = std::floor(position / _duration);
    // The cap keeps the pass number of a long endless tween within int.
    loop = static_cast<int>(std::min(passes, 2.0e9));
    local = position - passes * _duration;
}

// Odd yoyo passes mirror the time before easing, so the way back retraces the same curve: a
// quarter into pass 1, OutQuad is read at 0.75 and gives 0.9375. A zero duration counts as the
// end.
float Tween::EasedAt(int loop, double local) const {
    float raw = _duration > 0.0f ? static_cast<float>(local / _duration) : 1.0f;
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) {
        raw = 1.0f - raw;
    }
    if (_curve) {
        return _curve->Evaluate(raw);
    }
    return Evaluate(_ease, raw);
}

// _started is set first, so that a seek from Startup or the start callback does not begin the
// tween again. Startup comes before the first Render, which may need the values captured there.
void Tween::Begin() {
    _started = true;
    _delayLeft = 0.0f;
    Startup();
    if (_onStart) {
        _onStart();
    }
    const float start = EasedAt(0, 0.0);
    Render(start, start, false);
}

void Tween::MoveTo(double target, bool rewinding) {
    if (!_started) {
        Begin();
    }
    const double total = totalDuration();
    target = std::clamp(target, 0.0, total);
    const double old = _position;
    _position = target;
    if (_duration <= 0.0f) {
        // An instant tween is at its start before its time and at its end from then on.
        if (target >= total && !_complete) {
            Render(0.0f, 1.0f, rewinding);
        } else if (target < old) {
            Render(1.0f, 0.0f, rewinding);
        }
    } else {
        int oldLoop = 0;
        int newLoop = 0;
        double oldLocal = 0.0;
        double newLocal = 0.0;
        Split(old, oldLoop, oldLocal);
        Split(target, newLoop, newLocal);
        const float from = EasedAt(oldLoop, oldLocal);
        if (newLoop == oldLoop) {
            Render(from, EasedAt(newLoop, newLocal), rewinding);
        } else if (newLoop > oldLoop) {
            // The old pass is finished before the new one is drawn. A step from pass 0 into pass 3
            // reports three completed passes, but the passes in between are not rendered.
            const float end = EasedAt(oldLoop, _duration);
            Render(from, end, rewinding);
            for (int loop = oldLoop; loop < newLoop && !_killed; ++loop) {
                ++_completedLoops;
                if (_onStepComplete) {
                    _onStepComplete();
                }
            }
            if (_killed) {
                return;
            }
            const float start = EasedAt(newLoop, 0.0);
            // The jump back to the start is rendered as a rewind, which keeps a Sequence from
            // running its callbacks on the way. A yoyo pass starts where the last one ended and
            // needs no jump.
            if (_loopType == LoopType::Restart) {
                Render(end, start, true);
            }
            Render(start, EasedAt(newLoop, newLocal), rewinding);
        } else {
            Render(from, EasedAt(newLoop, newLocal), true);
            _completedLoops = newLoop;
        }
    }
    if (_killed) {
        return;
    }
    // The end belongs to the last pass, so that pass is reported here and not in the loop above.
    // _complete is set before the callbacks and keeps the end from being reported twice.
    if (target >= total && !_complete) {
        _complete = true;
        _completedLoops = std::max(1, _loops);
        if (_onStepComplete) {
            _onStepComplete();
        }
        if (_onComplete && !_killed) {
            _onComplete();
        }
    } else if (target < total) {
        _complete = false;
    }
    if (target != old && _onUpdate && !_killed) {
        _onUpdate();
    }
}

void Tween::Advance(float dt) {
    if (_killed || _paused || _complete) {
        return;
    }
    double step = std::max(0.0f, dt);
    if (!_started) {
        _delayLeft -= static_cast<float>(step);
        if (_delayLeft > TIME_TOLERANCE) {
            return;
        }
        // Time beyond the delay goes into the first pass: 0.010 s left and a step of 0.016 s start
        // the tween 0.006 s in.
        step = std::max(0.0, -static_cast<double>(_delayLeft));
        Begin();
    }
    double target = _position + step;
    const double total = totalDuration();
    if (total != ENDLESS && target >= total - TIME_TOLERANCE) {
        target = total;
    }
    MoveTo(target, false);
}

void Tween::Goto(double elapsed) {
    GotoInternal(elapsed, false);
}

// The elapsed time includes the delay. Before the delay is over, an unstarted tween is left alone,
// so it does not capture its start values early; one already started is clamped to position 0.
void Tween::GotoInternal(double elapsed, bool rewinding) {
    if (_killed) {
        return;
    }
    if (!_started && elapsed < _delay) {
        return;
    }
    MoveTo(elapsed - _delay, rewinding);
}

void Tween::Complete() {
    if (_killed || _complete) {
        return;
    }
    // Skips whatever is left of the delay.
    if (!_started) {
        Begin();
    }
    const double total = totalDuration();
    if (total != ENDLESS) {
        MoveTo(total, false);
        return;
    }
    // An endless tween ends where its current pass would.
    int loop = 0;
    double local = 0.0;
    Split(_position, loop, local);
    Render(EasedAt(loop, local), EasedAt(loop, _duration), false);
    _complete = true;
    if (_onComplete) {
        _onComplete();
    }
}

void Tween::Kill(bool complete) {
    if (_killed) {
        return;
    }
    if (complete) {
        Complete();
        // Completing runs callbacks that may themselves kill the tween; stopping here keeps
        // OnKilled and the kill callback from running twice.
        if (_killed) {
            return;
        }
    }
    _killed = true;
    OnKilled();
    if (_onKill) {
        _onKill();
    }
}

// Goes back to position 0 without waiting for the delay again or calling Startup again, so the
// first captured start values are kept. A tween that has not begun keeps its remaining delay.
void Tween::Restart() {
    if (_killed) {
        return;
    }
    if (_started) {
        MoveTo(0.0, true);
    }
    _completedLoops = 0;
    _complete = false;
    _paused = false;
}

} // namespace engine
