/*
 * Turns a list of designer steps into one running Sequence on the component's own object. Play
 * walks the steps in order, makes their tweens through the Tweens factories, applies ease and
 * relative mode, and appends or joins them; the settings of the sequence as a whole go on last.
 * Start may call Play, while Kill and OnDestroy end what Play built. Callbacks placed on the
 * tweens count begun steps and finished passes in the player, and DumpState reports these counters
 * beside the sequence's own figures.
 */
#include "engine/tween/TweenPlayer.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

#include <array>

namespace engine {

namespace {
// The numbers must equal the enumerators' positions in TweenAction, so an enumerator inserted in
// the middle shifts those after it: Interval, the tenth, is 9.
constexpr std::array<EnumEntry, 10> ACTION_NAMES{{{"Move", 0},
                                                  {"LocalMove", 1},
                                                  {"Rotate", 2},
                                                  {"LocalRotate", 3},
                                                  {"Scale", 4},
                                                  {"Color", 5},
                                                  {"Fade", 6},
                                                  {"ShakePosition", 7},
                                                  {"ShakeRotation", 8},
                                                  {"Interval", 9}}};
constexpr std::array<EnumEntry, 2> LINK_NAMES{{{"Append", 0}, {"Join", 1}}};
} // namespace

// The unnamed argument only selects the overload by its type. The span views a constant with
// static storage, so it stays valid after the return.
std::span<const EnumEntry> EnumNames(TweenAction) {
    return ACTION_NAMES;
}
std::span<const EnumEntry> EnumNames(TweenLink) {
    return LINK_NAMES;
}

void TweenStep::Reflect(Reflector& r) {
    r.Field("action", action);
    r.Field("link", link);
    r.Field("duration", duration);
    r.Field("vector", vector);
    r.Field("color", color);
    r.Field("relative", relative);
    r.Field("ease", ease);
    r.Field("curve", curve);
    r.Field("strength", strength);
    r.Field("vibrato", vibrato);
    r.Field("randomness", randomness);
    r.Field("fadeOut", fadeOut);
}

// The running state is left at its defaults: no sequence, both counters 0. Copying _sequence would
// make two players share one, and destroying either would kill it for both. A new designer field
// must be added to this list by hand, or copies get its default.
TweenPlayer::TweenPlayer(const TweenPlayer& other)
    : Component(other), steps(other.steps), loops(other.loops), loopType(other.loopType),
      delay(other.delay), unscaledTime(other.unscaledTime), playOnStart(other.playOnStart),
      id(other.id) {}

void TweenPlayer::Reflect(Reflector& r) {
    r.Field("steps", steps);
    r.Field("loops", loops);
    r.Field("loopType", loopType);
    r.Field("delay", delay);
    r.Field("unscaledTime", unscaledTime);
    r.Field("playOnStart", playOnStart);
    r.Field("id", id);
}

void TweenPlayer::Start() {
    if (playOnStart) {
        Play();
    }
}

void TweenPlayer::OnDestroy() {
    Kill(false);
}

// Dropping the pointer makes a second call do nothing. The counters are kept and can be read until
// the next Play.
void TweenPlayer::Kill(bool complete) {
    if (_sequence) {
        _sequence->Kill(complete);
        _sequence.reset();
    }
}

void TweenPlayer::Play() {
    // Without complete, the old sequence stops where it stands, and the new step tweens capture
    // their start values from there.
    Kill(false);
    _completedLoops = 0;
    _stepsStarted = 0;
    Transform& t = transform();
    _sequence = Tweens::NewSequence();
    for (const TweenStep& step : steps) {
        std::shared_ptr<Tween> tween;
        switch (step.action) {
        case TweenAction::Move:
            tween = Tweens::Move(t, step.vector, step.duration);
            break;
        case TweenAction::LocalMove:
            tween = Tweens::LocalMove(t, step.vector, step.duration);
            break;
        case TweenAction::Rotate:
            tween = Tweens::Rotate(t, step.vector, step.duration);
            break;
        case TweenAction::LocalRotate:
            tween = Tweens::LocalRotate(t, step.vector, step.duration);
            break;
        case TweenAction::Scale:
            tween = Tweens::Scale(t, step.vector, step.duration);
            break;
        case TweenAction::Color:
        case TweenAction::Fade: {
            Renderer* renderer = GetComponent<Renderer>();
            std::shared_ptr<Material> material = renderer ? renderer->material() : nullptr;
            if (!material) {
                Log::Warning("TweenPlayer on \"" + gameObject().name() +
                             "\": a colour step needs a renderer");
                // Goes on with the next step, so this one takes no time in the sequence and the
                // later ones are still built.
                continue;
            }
            if (step.action == TweenAction::Color) {
                tween = Tweens::MaterialColor(material, step.color, step.duration);
            } else {
                tween = Tweens::MaterialFade(material, step.color.a, step.duration);
            }
            break;
        }
        case TweenAction::ShakePosition:
        case TweenAction::ShakeRotation: {
            const ShakeSettings settings{step.strength, step.vibrato, step.randomness, false,
                                         step.fadeOut};
            tween = step.action == TweenAction::ShakePosition
                        ? Tweens::ShakePosition(t, step.duration, settings)
                        : Tweens::ShakeRotation(t, step.duration, settings);
            break;
        }
        case TweenAction::Interval:
            // A wait has no tween to set up below, and its link is not looked at: even a Join
            // interval is appended.
            _sequence->AppendInterval(step.duration);
            continue;
        }
        if (step.action != TweenAction::ShakePosition &&
            step.action != TweenAction::ShakeRotation) {
            if (step.curve.keys().empty()) {
                tween->SetEase(step.ease);
            } else {
                tween->SetEase(step.curve);
            }
        }
        // Only vector and rotation tweens match a cast; colour and fade steps ignore the flag. For
        // a Move with vector (0, 2, 0) that starts at (1, 1, 0), the end becomes (1, 3, 0).
        if (step.relative) {
            if (auto* v = dynamic_cast<Tweener<glm::vec3>*>(tween.get())) {
                v->SetRelative();
            } else if (auto* q = dynamic_cast<Tweener<glm::quat>*>(tween.get())) {
                q->SetRelative();
            }
        }
        // OnStart runs once per tween, not once per pass: three tween steps looped twice add 3,
        // not 6. Intervals and skipped steps are not counted.
        tween->OnStart([this] { ++_stepsStarted; });
        if (step.link == TweenLink::Join) {
            _sequence->Join(tween);
        } else {
            _sequence->Append(tween);
        }
    }
    // The target is the player, not its transform, so a kill by the transform does not find the
    // sequence, and the runner passes over the nested step tweens.
    _sequence->SetTarget(this);
    _sequence->SetId(id);
    _sequence->SetLoops(loops, loopType);
    _sequence->SetDelay(delay);
    _sequence->SetUnscaledTime(unscaledTime);
    _sequence->OnStepComplete([this] { ++_completedLoops; });
}

nlohmann::json TweenPlayer::DumpState() const {
    // Only Kill clears the pointer, so after an auto-kill playing is false while the other figures
    // still come from the finished sequence.
    const bool playing = _sequence && _sequence->isPlaying();
    return {{"playing", playing},
            {"completedLoops", _completedLoops},
            {"stepsStarted", _stepsStarted},
            {"played", _sequence ? _sequence->position() : 0.0},
            {"sequenceDuration", _sequence ? _sequence->duration() : 0.0f}};
}

void RegisterTweenComponents() {
    RegisterComponent<TweenPlayer>("TweenPlayer");
}

} // namespace engine
