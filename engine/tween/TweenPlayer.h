#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <memory>

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Sequence;

// What one step of a designer-built tween sequence does to the player's own object.
enum class TweenAction {
    Move,          // world position to `vector`
    LocalMove,     // local position to `vector`
    Rotate,        // world rotation to `vector` (Euler degrees)
    LocalRotate,   // local rotation to `vector` (Euler degrees)
    Scale,         // local scale to `vector`
    Color,         // the renderer's material colour to `color`
    Fade,          // the renderer's material alpha to `color.a`
    ShakePosition, // shakes the local position by `strength`
    ShakeRotation, // shakes the local rotation by `strength` degrees
    Interval,      // waits `duration`
};
std::span<const EnumEntry> EnumNames(TweenAction);

// Whether a step follows the steps before it or runs beside the last appended one.
enum class TweenLink { Append, Join };
std::span<const EnumEntry> EnumNames(TweenLink);

// One step of a TweenPlayer's sequence.
struct TweenStep {
    TweenAction action = TweenAction::Move;
    TweenLink link = TweenLink::Append;
    float duration = 1.0f;
    glm::vec3 vector{0.0f};
    Color color = Color::White();
    bool relative = false; // `vector` is an offset from where the step starts
    Ease ease = Ease::OutQuad;
    AnimationCurve curve; // a designer curve over [0, 1]; used instead of `ease` when it has keys
    glm::vec3 strength{1.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;

    void Reflect(Reflector& r);
};

// Plays a sequence of tween steps on its own object, built from designer data: windows that
// pop in, pickups that bob, props that swing. The sequence is built and started in Start (when
// playOnStart) or by Play, and dies with the object.
class TweenPlayer : public Component {
public:
    TweenPlayer() = default;
    // A copy has the designer fields only; it builds its own sequence.
    TweenPlayer(const TweenPlayer& other);

    void Start() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

    // Builds the sequence from the steps and plays it (a running one is killed first).
    void Play();
    void Kill(bool complete = false);

    const std::shared_ptr<Sequence>& sequence() const { return _sequence; }
    int completedLoops() const { return _completedLoops; }
    int stepsStarted() const { return _stepsStarted; }
    // Live state for the scene dump: playing, passes completed, steps begun, time played.
    nlohmann::json DumpState() const;

    std::vector<TweenStep> steps;
    int loops = 1; // -1: without end
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    bool unscaledTime = false;
    bool playOnStart = true;
    std::string id; // for kills by id

private:
    std::shared_ptr<Sequence> _sequence;
    int _completedLoops = 0; // passes of the whole sequence played so far
    int _stepsStarted = 0;   // step tweens that have begun, over all passes' first visits
};

// Makes the tween components available to templates ("TweenPlayer"). Safe to call more than once.
void RegisterTweenComponents();

} // namespace engine
