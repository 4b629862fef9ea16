#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

// How a looping tween starts its next pass: from the beginning again, or back the way it came.
enum class LoopType { Restart, Yoyo };
std::span<const EnumEntry> EnumNames(LoopType);

// Something that changes over time: a value tween (Tweener), a shake or a sequence of them. A
// tween waits out its delay, then plays `duration` seconds per pass, `loops` times (-1: without
// end), each pass shaped by its ease. It captures the values it starts from the first time it
// plays (after the delay), so a tween made now and delayed starts from where things are then.
//
// A tween made through Tweens runs on the world's TweenRunner, which advances it once a frame in
// scaled time (unscaled with SetUnscaledTime), kills it when it completes (unless auto-kill is
// off) and kills it silently when its target is destroyed. A tween put into a Sequence belongs to
// the sequence from then on. The setters return the tween so that calls can be chained:
//   Tweens::Move(transform, {0, 2, 0}, 1.0f)->SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Yoyo);
class Tween {
public:
    static constexpr double ENDLESS = std::numeric_limits<double>::infinity();

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetId(std::string id);
    // The object the tween works on: kills by target find it, and its destruction kills the
    // tween. Value tweens of a transform or component set it themselves.
    Tween& SetTarget(Object* target);
    // For a target that is not an Object (a material): what kills by target compare with, and
    // whether it still exists.
    Tween& SetTargetKey(const void* key, std::function<bool()> alive);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1: endless; 0 counts as 1
    Tween& SetEase(Ease ease);
    Tween& SetEase(AnimationCurve curve);                  // a designer curve over [0, 1]
    Tween& SetUnscaledTime(bool unscaled = true);          // go on while the time scale is 0
    Tween& SetAutoKill(bool autoKill);                     // false: stays, complete, until killed
    Tween& OnStart(std::function<void()> callback);        // once, when it first plays
    Tween& OnUpdate(std::function<void()> callback);       // after every step that moved it
    Tween& OnStepComplete(std::function<void()> callback); // at the end of every pass
    Tween& OnComplete(std::function<void()> callback);     // once, at the end of the last pass
    Tween& OnKill(std::function<void()> callback);         // once, when it is killed

    void Pause() { _paused = true; }
    void Play() { _paused = false; }
    // Ends the tween: with complete, it first jumps to its end (the end of the current pass for an
    // endless one) and runs its completion callback. Killing a tween twice does nothing.
    void Kill(bool complete = false);
    // Jumps to the end and completes (an endless tween: to the end of its current pass).
    void Complete();
    // Back to the start of the first pass (the delay is not waited again) and playing.
    void Restart();

    // Advances a tween that no sequence owns by dt seconds: what the runner does every frame.
    void Advance(float dt);
    // Puts the tween at a time since it began, its delay included (what a sequence does with the
    // tweens it owns); callbacks run for what it passes.
    void Goto(double elapsed);

    const std::string& id() const { return _id; }
    const void* targetKey() const { return _targetKey; }
    // The tween had a target and it has been destroyed.
    bool TargetLost() const;
    bool isActive() const { return !_killed; }
    bool isPlaying() const { return !_killed && !_paused && !_complete; }
    bool isComplete() const { return _complete; }
    bool isStarted() const { return _started; }
    bool isNested() const { return _nested; }
    bool unscaledTime() const { return _unscaled; }
    bool autoKill() const { return _autoKill; }
    float delay() const { return _delay; }
    float duration() const { return _duration; } // of one pass
    int loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    int completedLoops() const { return _completedLoops; }
    double position() const { return _position; } // seconds played since the delay
    double totalDuration() const; // every pass, without the delay; ENDLESS for endless loops
    double span() const { return _delay + totalDuration(); } // delay included

protected:
    explicit Tween(float duration);
    // Captures the start values; runs once, when the tween first plays.
    virtual void Startup() {}
    // Shows the tween at an eased progress (0 at the start of a pass, 1 at its end; Back and
    // Elastic eases leave [0, 1]). from is the progress shown before; rewinding is true while a
    // restarting loop goes back to its start, which a sequence passes without callbacks.
    virtual void Render(float from, float to, bool rewinding) = 0;
    void SetDuration(float duration) { _duration = duration; }
    void SetDefaultEase(Ease ease) { _ease = ease; }
    virtual void OnKilled() {} // after the tween is marked killed, before its callback

private:
    friend class Sequence;
    float EasedAt(int loop, double local) const;
    void Split(double position, int& loop, double& local) const;
    void Begin();
    void MoveTo(double position, bool rewinding);
    void GotoInternal(double elapsed, bool rewinding);

    std::string _id;
    const void* _targetKey = nullptr;
    std::optional<Ref<Object>> _target;
    std::function<bool()> _targetAlive;
    float _duration = 0.0f;
    float _delay = 0.0f;
    float _delayLeft = 0.0f;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    std::optional<AnimationCurve> _curve;
    std::function<void()> _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;
    double _position = 0.0;
    int _completedLoops = 0;
    bool _unscaled = false;
    bool _autoKill = true;
    bool _paused = false;
    bool _started = false;
    bool _complete = false;
    bool _killed = false;
    bool _nested = false; // owned by a sequence
};

} // namespace engine
