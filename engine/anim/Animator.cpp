/*
 * Plays a controller's state machines on an object tree. Enabling joins the world's animation
 * pass, which calls Evaluate: it advances the layers' play times and fires events, blends the
 * sampled curves into one value per channel, takes transitions, writes the channels and last runs
 * IK for the layers that ask for it. The samples travel through shared tables (_layerSum,
 * _layerWeight, _values, _touched) that BindAll sizes, so binding comes before sampling. Event
 * handlers and other hooks may swap the controller, call Play or destroy the animator, so Evaluate
 * checks for this after running them.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorIKHandler.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// A clip longer than a frame can pass many times in one long frame; events are fired for at
// most this many passes so that a stall cannot flood the handlers.
constexpr int MAX_EVENT_PASSES = 64;
// The share of a look-at turn the chest takes at body weight 1; the head turns the rest.
constexpr float CHEST_SHARE = 0.5f;

// The name getters return a reference, so the empty answer must be an object that outlives the
// call.
const std::string NO_NAME;

} // namespace

// Copies the designer fields; the copy starts its controller afresh when it wakes.
Animator::Animator(const Animator& other)
    : Component(other), _controller(other._controller), _skeleton(other._skeleton),
      _speed(other._speed), _updateMode(other._updateMode), _runtime(other._runtime),
      _skeletonAsset(other._skeletonAsset) {}

// FNV-1a over the name's bytes, as a signed number.
int Animator::StringToHash(std::string_view name) {
    // The arithmetic is unsigned because the product is meant to wrap at 32 bits. Reading the
    // bytes as unsigned char keeps those above 127 from being sign-extended before the XOR.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes from 2^31 up come out negative, so a negative value is an ordinary hash and not an
    // error mark.
    return static_cast<int>(hash);
}

// Designer fields.
void Animator::Reflect(Reflector& reflector) {
    reflector.Field("controller", _controller);
    reflector.Field("skeleton", _skeleton);
    reflector.Field("speed", _speed);
    reflector.Field("updateMode", _updateMode);
    // A speed of 0 is allowed and freezes play. NaN passes a plain "less than 0" test, hence
    // isfinite.
    if (reflector.IsReading() && (!std::isfinite(_speed) || _speed < 0.0f)) {
        reflector.Fail("speed must be 0 or more");
    }
}

// Takes the designer's controller and skeleton unless code set its own first.
void Animator::Awake() {
    if (!_skeletonAsset) {
        _skeletonAsset = _skeleton.shared();
    }
    std::shared_ptr<AnimatorController> controller = _runtime ? _runtime : _controller.shared();
    // A controller set from code before this point already has its layers; starting it again would
    // reset the parameters set since. A copied animator carries _runtime but no layers, so it does
    // start here.
    if (controller && _layers.empty()) {
        StartController(controller);
    }
}

// Joins the world's animation pass.
void Animator::OnEnable() {
    AnimationSystem::Of(world()).Add(*this);
    _registered = true;
}

// Leaves the animation pass.
void Animator::OnDisable() {
    Unregister();
}

// Leaves the animation pass if it is in it.
void Animator::Unregister() {
    if (_registered) {
        // Looks the system up with GetSystem, not with Of, so that leaving never adds a system to
        // a world that has none.
        if (AnimationSystem* system = world().GetSystem<AnimationSystem>()) {
            system->Remove(*this);
        }
        _registered = false;
    }
}

// Starts a new controller.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    // A null controller stops the animation: the layers and parameters are emptied and Evaluate
    // returns early until another one is set.
    StartController(std::move(controller));
}

// A new skeleton; its bones are looked up at each pass.
void Animator::SetSkeleton(std::shared_ptr<SkeletonDescription> skeleton) {
    _skeletonAsset = std::move(skeleton);
}

// Parameters at their defaults, every layer in its default state, bindings to be made.
void Animator::StartController(std::shared_ptr<AnimatorController> controller) {
    // Must come before the channels are bound anew: a channel takes the value it finds as its rest
    // value, and that must not be a rotation left by IK.
    RestoreIK();
    _runtime = std::move(controller);
    _parameters.clear();
    _layers.clear();
    _channels.Clear();
    _bound = false;
    if (!_runtime) {
        return;
    }
    for (const AnimatorParameterInfo& info : _runtime->parameters) {
        Parameter parameter;
        parameter.name = info.name;
        parameter.hash = StringToHash(info.name);
        parameter.type = info.type;
        parameter.floatValue = info.defaultFloat;
        parameter.intValue = info.defaultInt;
        // A trigger starts unset, whatever its default says; only a Bool takes defaultBool.
        parameter.boolValue = info.type == AnimatorParameterType::Bool && info.defaultBool;
        _parameters.push_back(parameter);
    }
    for (std::size_t l = 0; l < _runtime->layers.size(); ++l) {
        const AnimatorLayerInfo& info = _runtime->layers[l];
        LayerRun run;
        run.weight = Mathf::Clamp(info.weight, 0.0f, 1.0f);
        // EnterState reads the state's length through _runtime, which is why _runtime is assigned
        // first. The runs are pushed in the controller's order, so one index serves both _layers
        // and _runtime->layers.
        EnterState(run, static_cast<int>(l), info.defaultStateIndex, 0.0f);
        _layers.push_back(run);
    }
}

// Bindings are made again at the next pass.
void Animator::Rebind() {
    // Only the bindings are dropped; layers, play times and parameters carry on. IK is undone
    // first so that the new rest values come from bones without it.
    RestoreIK();
    _channels.Clear();
    _bound = false;
}

// --- Parameters ---

// The parameter with that hash and type; a warning when there is none (or of another type).
Animator::Parameter* Animator::FindParameter(int hash, AnimatorParameterType type,
                                             const char* action) {
    // as_const picks the const overload, which does the search; without it this function would
    // call itself. The cast removes only the const added here.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(hash, type, action));
}

// Searches by hash in declaration order. A missing parameter or one of another type gives null
// after a warning that names the calling action; the getters then return 0 or false and the
// setters change nothing.
const Animator::Parameter* Animator::FindParameter(int hash, AnimatorParameterType type,
                                                   const char* action) const {
    for (const Parameter& parameter : _parameters) {
        if (parameter.hash == hash) {
            if (parameter.type != type) {
                Log::Warning(std::string(action) + ": parameter \"" + parameter.name + "\" of \"" +
                             gameObject().path() + "\" is a " +
                             std::string(EnumName(parameter.type)) + ", not a " +
                             std::string(EnumName(type)));
                return nullptr;
            }
            return &parameter;
        }
    }
    Log::Warning(std::string(action) + ": \"" + gameObject().path() +
                 "\" has no animator parameter with hash " + std::to_string(hash));
    return nullptr;
}

// Whether the controller offers a parameter of that name.
bool Animator::HasParameter(std::string_view name) const {
    // Compares the hash alone, whatever the type, and logs nothing, so it can be used to ask
    // before a getter or setter that would warn.
    int hash = StringToHash(name);
    return std::any_of(_parameters.begin(), _parameters.end(),
                       [hash](const Parameter& p) { return p.hash == hash; });
}

float Animator::GetFloat(int hash) const {
    const Parameter* p = FindParameter(hash, AnimatorParameterType::Float, "GetFloat");
    return p ? p->floatValue : 0.0f;
}

void Animator::SetFloat(int hash, float value) {
    if (Parameter* p = FindParameter(hash, AnimatorParameterType::Float, "SetFloat")) {
        p->floatValue = value;
    }
}

// Types are not converted: asking for a Float parameter here warns and gives 0, not its rounded
// value.
int Animator::GetInteger(int hash) const {
    const Parameter* p = FindParameter(hash, AnimatorParameterType::Int, "GetInteger");
    return p ? p->intValue : 0;
}

void Animator::SetInteger(int hash, int value) {
    if (Parameter* p = FindParameter(hash, AnimatorParameterType::Int, "SetInteger")) {
        p->intValue = value;
    }
}

// Does not read triggers, although they are kept in the same boolValue; IsTriggerSet does that.
bool Animator::GetBool(int hash) const {
    const Parameter* p = FindParameter(hash, AnimatorParameterType::Bool, "GetBool");
    return p ? p->boolValue : false;
}

void Animator::SetBool(int hash, bool value) {
    if (Parameter* p = FindParameter(hash, AnimatorParameterType::Bool, "SetBool")) {
        p->boolValue = value;
    }
}

// The trigger stays set over any number of frames until a transition with a condition on it is
// taken or ResetTrigger is called. Setting it twice before then counts once.
void Animator::SetTrigger(int hash) {
    if (Parameter* p = FindParameter(hash, AnimatorParameterType::Trigger, "SetTrigger")) {
        p->boolValue = true;
    }
}

void Animator::ResetTrigger(int hash) {
    if (Parameter* p = FindParameter(hash, AnimatorParameterType::Trigger, "ResetTrigger")) {
        p->boolValue = false;
    }
}

// Whether the trigger waits for a transition to use it.
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p =
        FindParameter(StringToHash(name), AnimatorParameterType::Trigger, "IsTriggerSet");
    return p && p->boolValue;
}

// --- Layers and states ---

int Animator::GetLayerIndex(std::string_view name) const {
    return _runtime ? _runtime->FindLayer(name) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? _runtime->layers[layer].name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[layer].weight : 0.0f;
}

// A layer at weight 0 adds nothing to the pose, but it still plays, fires its events and takes
// transitions.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("SetLayerWeight: \"" + gameObject().path() + "\" has no animator layer " +
                     std::to_string(layer));
        return;
    }
    // A weight of 1.5 becomes 1, while NaN and both infinities become 0 and so switch the layer's
    // pose off.
    _layers[layer].weight = std::isfinite(weight) ? Mathf::Clamp(weight, 0.0f, 1.0f) : 0.0f;
}

// During a cross-fade this is still the state being left; the incoming one takes its place when
// the fade is complete.
const std::string& Animator::GetCurrentStateName(int layer) const {
    return layer >= 0 && layer < layerCount() ? StateOf(layer, _layers[layer].state).name : NO_NAME;
}

bool Animator::IsCurrentState(int layer, std::string_view state) const {
    return layer >= 0 && layer < layerCount() && GetCurrentStateName(layer) == state;
}

float Animator::GetNormalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        return 0.0f;
    }
    const LayerRun& run = _layers[layer];
    // The play time is not wrapped, so the whole part counts finished passes: 5 s into a 2 s clip
    // gives 2.5. Without looping the value also grows past 1 while the pose holds.
    return static_cast<float>(run.time / StateLength(layer, run.state));
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[layer].next >= 0;
}

const std::string& Animator::GetNextStateName(int layer) const {
    return IsInTransition(layer) ? StateOf(layer, _layers[layer].next).name : NO_NAME;
}

// Jumps straight into a state.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // A negative layer searches them all and the first layer that has the state wins. A layer out
    // of range matches nothing and ends in the warning.
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) {
            continue;
        }
        int index = _runtime->layers[l].FindState(state);
        if (index >= 0) {
            EnterState(_layers[l], l, index, normalizedTime);
            // EnterState leaves a running cross-fade alone, so it is cancelled here; otherwise
            // Evaluate would go on to finish it and replace the state just entered.
            _layers[l].next = -1;
            return;
        }
    }
    Log::Warning("Play: \"" + gameObject().path() + "\" has no animator state \"" +
                 std::string(state) + "\"" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
}

// Starts a cross-fade into a state.
void Animator::CrossFade(std::string_view state, float duration, int layer) {
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) {
            continue;
        }
        int index = _runtime->layers[l].FindState(state);
        if (index >= 0) {
            // Goes through the same path as a designer's transition. The duration is in seconds
            // (fixedDuration), and 0 or a negative value switches at once.
            StateTransition transition;
            transition.toIndex = index;
            transition.duration = std::max(0.0f, duration);
            transition.fixedDuration = true;
            TakeTransition(_layers[l], l, transition);
            return;
        }
    }
    Log::Warning("CrossFade: \"" + gameObject().path() + "\" has no animator state \"" +
                 std::string(state) + "\"");
}

// Indexes without a check: the caller must have a controller, a layer in range and a valid state.
const AnimatorState& Animator::StateOf(int layer, int state) const {
    return _runtime->layers[layer].states[state];
}

// The state's clip length in seconds; a state without a clip counts as one second.
double Animator::StateLength(int layer, int state) const {
    // The result is above 0 even for a clip of length 0, so callers can divide by it.
    const AnimationClip* clip = StateOf(layer, state).motion.get();
    return clip && clip->length > 0.0f ? clip->length : 1.0;
}

// The state's speed, times its speed parameter when it has one.
float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& info = StateOf(layer, state);
    float speed = info.speed;
    if (info.speedParameterIndex >= 0) {
        // A negative parameter counts as 0, so it can halt the state but not reverse it. A speed
        // of 1.5 with the parameter at 2 plays at 3.
        speed *= std::max(0.0f, _parameters[info.speedParameterIndex].floatValue);
    }
    return speed;
}

// Puts a layer in a state at a normalised time.
void Animator::EnterState(LayerRun& run, int layer, int state, float normalizedTime) {
    run.state = state;
    // From share to seconds: 0.25 of a 2 s clip starts at 0.5 s. The fresh flag lets an event
    // exactly at that time fire in the next Evaluate.
    run.time = std::max(0.0f, normalizedTime) * StateLength(layer, state);
    run.fresh = true;
}

// --- Transitions ---

// Whether every condition holds on the current parameters.
bool Animator::ConditionsHold(const StateTransition& transition) const {
    // Conditions are joined by "and". With none the answer is true, so a transition that has only
    // an exit time goes as soon as that is reached.
    for (const TransitionCondition& condition : transition.conditions) {
        const Parameter& p = _parameters[condition.parameterIndex];
        float value =
            p.type == AnimatorParameterType::Float ? p.floatValue : static_cast<float>(p.intValue);
        bool holds = false;
        switch (condition.mode) {
        case ConditionMode::If:
            holds = p.boolValue;
            break;
        case ConditionMode::IfNot:
            holds = !p.boolValue;
            break;
        case ConditionMode::Greater:
            holds = value > condition.threshold;
            break;
        case ConditionMode::Less:
            holds = value < condition.threshold;
            break;
        case ConditionMode::Equals:
            // Compares whole numbers, with the threshold rounded first: 2.9 matches an integer
            // value of 3.
            holds = p.intValue == Mathf::RoundToInt(condition.threshold);
            break;
        case ConditionMode::NotEqual:
            holds = p.intValue != Mathf::RoundToInt(condition.threshold);
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Whether the state's normalised time reached the exit time between two play times. On a
// looping clip an exit time below 1 comes round on every pass; otherwise it holds once reached.
bool Animator::ExitTimePassed(const StateTransition& transition, int layer, double before,
                              double now, bool fresh) const {
    const int state = _layers[layer].state;
    const double length = StateLength(layer, state);
    const double from = before / length;
    const double to = now / length;
    const AnimationClip* clip = StateOf(layer, state).motion.get();
    const double exit = transition.exitTime;
    // An exit time of 1 or more counts passes from the state's start, even on a looping clip: 2.5
    // means after two and a half passes, and it then stays reached.
    if (!(clip && clip->loop) || exit >= 1.0) {
        return to >= exit;
    }
    // The first pass point at or after `from` (after it, unless the state was just entered).
    double pass = fresh ? std::ceil(from - exit) : std::floor(from - exit) + 1.0;
    // With exit 0.75 and play going from 1.5 to 1.8, the pass is floor(0.75) + 1 = 1, and 1.75
    // lies in reach. Starting exactly at 1.75 the next point is 2.75, so one point does not count
    // in two frames; a fresh state accepts 1.75 itself.
    return pass + exit <= to;
}

// Uses up the transition's triggers and starts its cross-fade (or switches at once).
void Animator::TakeTransition(LayerRun& run, int layer, const StateTransition& transition) {
    // Only the triggers among this transition's own conditions are used up; others stay set for a
    // later transition.
    for (const TransitionCondition& condition : transition.conditions) {
        Parameter& p = _parameters[condition.parameterIndex];
        if (p.type == AnimatorParameterType::Trigger) {
            p.boolValue = false;
        }
    }
    double duration = transition.duration;
    if (!transition.fixedDuration) {
        // A relative duration is a share of the state being left: 0.25 of a 2 s state is 0.5 s. It
        // must be worked out while run.state still names that state.
        duration *= StateLength(layer, run.state);
    }
    // Switching at once also keeps fadeDuration above 0, which Evaluate relies on when it divides
    // by it.
    if (duration <= 0.0) {
        EnterState(run, layer, transition.toIndex, transition.offset);
        run.next = -1;
        return;
    }
    // The state being left stays in run.state and keeps playing, while the next one has its own
    // clock and fresh flag. A fade already running is replaced and its blend starts from 0 again.
    run.next = transition.toIndex;
    run.nextTime = std::max(0.0f, transition.offset) * StateLength(layer, transition.toIndex);
    run.nextFresh = true;
    run.fadeElapsed = 0.0;
    run.fadeDuration = duration;
}

// Takes the first transition that may go: any-state ones first, then the current state's.
void Animator::TryTransitions(int layer, double before, bool fresh) {
    LayerRun& run = _layers[layer];
    const AnimatorLayerInfo& info = _runtime->layers[layer];
    for (const StateTransition& transition : info.anyStateTransitions) {
        // Without this skip, an any-state transition whose condition stays true would restart its
        // own target again and again.
        if (transition.toIndex == run.state && !transition.canTransitionToSelf) {
            continue;
        }
        if (transition.hasExitTime && !ExitTimePassed(transition, layer, before, run.time, fresh)) {
            continue;
        }
        // The order in the list is the priority: the first that may go ends the search, and the
        // triggers of those after it are left set.
        if (ConditionsHold(transition)) {
            TakeTransition(run, layer, transition);
            return;
        }
    }
    for (const StateTransition& transition : StateOf(layer, run.state).transitions) {
        if (transition.hasExitTime && !ExitTimePassed(transition, layer, before, run.time, fresh)) {
            continue;
        }
        if (ConditionsHold(transition)) {
            TakeTransition(run, layer, transition);
            return;
        }
    }
}

// --- Events ---

// Fires the events whose times lie in (before, now] of play time ([before, now] for a state
// just entered), pass after pass on a looping clip.
bool Animator::FireEvents(int layer, int state, double before, double now, bool fresh) {
    const AnimatorState& info = StateOf(layer, state);
    // Holding the clip keeps its events alive through the loops below, even when a handler swaps
    // the controller that owned it.
    std::shared_ptr<AnimationClip> clip = info.motion;
    if (!clip || clip->events.empty() || now < before) {
        return true;
    }
    Ref<Animator> self(this);
    const double length = clip->length > 0.0f ? clip->length : 1.0;
    int firstPass = 0;
    int lastPass = 0;
    // A clip that does not loop has only pass 0, so play time running on past its end reaches no
    // event again.
    if (clip->loop) {
        firstPass = static_cast<int>(std::floor(before / length));
        lastPass = static_cast<int>(std::floor(now / length));
        // On a 0.25 s clip, a frame from 0 to 30 s would cover passes 0 to 120; the cap stops at
        // pass 63 and the events of later passes are dropped.
        lastPass = std::min(lastPass, firstPass + MAX_EVENT_PASSES - 1);
    }
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : clip->events) {
            double at = pass * length + event.time;
            // The open start keeps an event that falls exactly on a frame's end from firing again
            // in the next frame. A fresh state closes it, so an event at 0 fires on entry.
            bool reached = fresh ? at >= before : at > before;
            if (!reached || at > now) {
                continue;
            }
            ++_eventCount;
            bool handled = false;
            // Collected before any handler runs, because a handler may add or remove components
            // and upset a walk over the live list. The entry of a destroyed component reads as
            // null and is skipped.
            std::vector<Ref<Component>> receivers;
            for (const auto& component : gameObject().components()) {
                if (dynamic_cast<AnimationEventReceiver*>(component.get()) != nullptr) {
                    receivers.emplace_back(component.get());
                }
            }
            for (const Ref<Component>& entry : receivers) {
                Component* component = entry.get();
                if (component == nullptr) {
                    continue;
                }
                auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
                // The call stands left of the "or", so a receiver is still called when an earlier
                // one has already handled the event.
                world().CallHook(*component, "OnAnimationEvent",
                                 [&] { handled = receiver->OnAnimationEvent(event) || handled; });
                // The animator was destroyed by the handler: no member may be touched from here
                // on, and false tells Evaluate to return at once.
                if (!self) {
                    return false;
                }
            }
            if (!handled) {
                Log::Warning("Animation event \"" + event.function + "\" of clip \"" +
                             clip->assetPath() + "\" on \"" + gameObject().path() +
                             "\" has no receiver");
            }
        }
    }
    return true;
}

// --- Sampling and blending ---

// Adds the state's clip at a play time to the layer's weighted samples.
void Animator::Sample(int layer, int state, double time, float weight) {
    const AnimatorState& info = StateOf(layer, state);
    const AnimationClip* clip = info.motion.get();
    // A state without a clip adds neither value nor weight, so the layers below show through it.
    if (clip == nullptr || weight <= 0.0f) {
        return;
    }
    const std::vector<int>& channels = _channels.Bind(gameObject(), *clip, clip->assetPath());
    if (_values.size() < _channels.size()) {
        BindAll(); // a clip bound late (a controller changed in code) grows the tables
    }
    const double length = clip->length > 0.0f ? clip->length : 1.0;
    // At 5 s a looping 2 s clip is sampled at 1 s, while one that does not loop is sampled at its
    // end, 2 s.
    double at = clip->loop ? std::fmod(time, length) : std::min(time, length);
    const std::vector<unsigned char>& mask = _masks[layer];
    for (std::size_t c = 0; c < clip->curves.size(); ++c) {
        int channel = channels[c];
        // The test for -1 (a curve whose target is missing) must come first, since the channel is
        // the index into the mask.
        if (channel < 0 || !mask[channel]) {
            continue;
        }
        // Value and weight are summed apart, so that Evaluate can divide by what really
        // contributed. In a fade, a channel that only one of the two clips animates thus keeps
        // that clip's full value.
        _layerSum[channel] += weight * clip->curves[c].curve.Evaluate(static_cast<float>(at));
        _layerWeight[channel] += weight;
    }
}

// Binds every clip of the controller and sizes the blending tables and layer masks.
void Animator::BindAll() {
    // All clips are bound before anything is sized, since each may add channels and the tables run
    // parallel to the channel list.
    for (const AnimatorLayerInfo& layer : _runtime->layers) {
        for (const AnimatorState& state : layer.states) {
            if (const AnimationClip* clip = state.motion.get()) {
                _channels.Bind(gameObject(), *clip, clip->assetPath());
            }
        }
    }
    const std::size_t count = _channels.size();
    _values.assign(count, 0.0f);
    _touched.assign(count, 0);
    _layerSum.assign(count, 0.0f);
    _layerWeight.assign(count, 0.0f);
    _masks.assign(_runtime->layers.size(), std::vector<unsigned char>(count, 1));
    for (std::size_t l = 0; l < _runtime->layers.size(); ++l) {
        const std::vector<std::string>& mask = _runtime->layers[l].mask;
        if (mask.empty()) {
            continue;
        }
        for (std::size_t c = 0; c < count; ++c) {
            const std::string& path = _channels.channel(c).objectPath;
            bool inside = false;
            for (const std::string& entry : mask) {
                std::string bone = entry == "." ? std::string() : entry;
                // The slash test keeps a mask to whole path parts: "Body/Arm" takes in
                // "Body/Arm/Hand" but not "Body/Armor". The entry "." stands for the animator's
                // object and so takes in the whole tree.
                if (bone.empty() || path == bone ||
                    (path.size() > bone.size() && path.compare(0, bone.size(), bone) == 0 &&
                     path[bone.size()] == '/')) {
                    inside = true;
                    break;
                }
            }
            _masks[l][c] = inside ? 1 : 0;
        }
    }
    _bound = true;
}

// One frame of animation.
void Animator::Evaluate(float deltaTime) {
    if (!_runtime || _layers.empty()) {
        return;
    }
    std::shared_ptr<AnimatorController> keep = _runtime; // a handler may swap the controller
    Ref<Animator> self(this);
    // Bones that no clip animates would otherwise keep last frame's IK turn, and the next IK pass
    // would add to it.
    RestoreIK();
    if (!_bound) {
        BindAll();
    }
    _checks.clear();
    // A negative or non-finite frame time counts as 0: nothing advances, but the pose is still
    // sampled and written.
    const double delta = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) * _speed : 0.0;

    for (int l = 0; l < layerCount() && keep == _runtime; ++l) {
        LayerRun& run = _layers[l];
        const int state = run.state;
        const double before = run.time;
        const bool fresh = run.fresh;
        run.time += delta * StateSpeed(l, state);
        // Cleared before the events fire, so that a fresh flag found set afterwards can only come
        // from a handler that entered a state anew.
        run.fresh = false;
        if (!FireEvents(l, state, before, run.time, fresh)) {
            return;
        }
        if (keep != _runtime) {
            break;
        }
        LayerRun& now = _layers[l]; // a handler may have called Play: read the layer again
        // The layer was moved by a handler. Its new state starts to advance in the next frame, and
        // the old state's times must not be used to test its transitions.
        if (now.state != state || now.fresh) {
            continue;
        }
        if (now.next >= 0) {
            const int next = now.next;
            const double nextBefore = now.nextTime;
            const bool nextFresh = now.nextFresh;
            now.nextTime += delta * StateSpeed(l, next);
            now.nextFresh = false;
            // The fade runs on the animator's speed alone; the speeds of the two states change
            // only their own play times.
            now.fadeElapsed += delta;
            if (!FireEvents(l, next, nextBefore, now.nextTime, nextFresh)) {
                return;
            }
            if (keep != _runtime) {
                break;
            }
            LayerRun& after = _layers[l];
            // A handler may have cancelled or redirected the fade, so it is completed only if it
            // still leads to the same state.
            if (after.next == next && after.fadeElapsed >= after.fadeDuration) {
                after.state = next;
                // The incoming state keeps the time it gained during the fade, and it is not
                // fresh, because the events at its start have been through FireEvents already.
                after.time = after.nextTime;
                after.fresh = false;
                after.next = -1;
            }
        } else {
            // Transitions are tested only on layers that are not fading. The old play time and
            // fresh flag are kept for that test, as the layer no longer holds them.
            _checks.push_back({l, before, fresh});
        }
    }
    // Checking _bound as well catches a handler that called Rebind or set the same controller
    // again: the pointer is then unchanged, but the channels are gone.
    if (keep != _runtime || !_bound) {
        _checks.clear();
        return;
    }

    std::fill(_touched.begin(), _touched.end(), 0);
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRun& run = _layers[l];
        if (run.weight <= 0.0f) {
            continue;
        }
        std::fill(_layerSum.begin(), _layerSum.end(), 0.0f);
        std::fill(_layerWeight.begin(), _layerWeight.end(), 0.0f);
        if (run.next >= 0) {
            // At 0.1 s of a 0.4 s fade t is 0.25, so the old state weighs 0.75 and the new one
            // 0.25.
            float t = static_cast<float>(std::min(1.0, run.fadeElapsed / run.fadeDuration));
            Sample(l, run.state, run.time, 1.0f - t);
            Sample(l, run.next, run.nextTime, t);
        } else {
            Sample(l, run.state, run.time, 1.0f);
        }
        const bool additive = _runtime->layers[l].blending == LayerBlending::Additive;
        for (std::size_t c = 0; c < _values.size(); ++c) {
            if (_layerWeight[c] <= 0.0f) {
                continue;
            }
            // Values 4 and 8 at weights 0.75 and 0.25 give 5. If only the first clip has the
            // channel, 3 / 0.75 gives back 4.
            const float sample = _layerSum[c] / _layerWeight[c];
            const float rest = _channels.channel(c).rest;
            const float below = _touched[c] ? _values[c] : rest;
            // With rest 1, below 2, sample 4 and weight 0.5, an additive layer adds half its
            // distance from rest and gives 3.5; an overriding one goes halfway from below to the
            // sample and gives 3.
            _values[c] = additive ? below + (sample - rest) * run.weight
                                  : below + (sample - below) * run.weight;
            _touched[c] = 1;
        }
    }
    // Transitions are taken after the pose is sampled, so that a state left at its exit time
    // shows its last pose (a window's "show" ends fully shown) before the next state begins.
    for (const TransitionCheck& check : _checks) {
        TryTransitions(check.layer, check.before, check.fresh);
    }
    _checks.clear();
    // Comes after the transitions because hooks run by a write may swap the controller, which
    // would leave the saved checks pointing at layers that no longer exist.
    _channels.Apply(_values, _touched);
    if (!self) {
        return;
    }

    // IK reads where the bones stand, so it needs the pose already written. A hook or IK handler
    // that swaps the controller ends the loop.
    for (int l = 0; l < layerCount() && keep == _runtime; ++l) {
        if (_runtime->layers[l].ikPass) {
            RunIK(l);
            if (!self) {
                return;
            }
        }
    }
}

// --- Inverse kinematics ---

void Animator::SetLookAtWeight(float weight, float body, float head, float /*eyes*/, float clamp) {
    // The eyes weight is accepted but has no effect. The other weights are held to 0 to 1.
    _look.weight = Mathf::Clamp(weight, 0.0f, 1.0f);
    _look.body = Mathf::Clamp(body, 0.0f, 1.0f);
    _look.head = Mathf::Clamp(head, 0.0f, 1.0f);
    _look.clamp = Mathf::Clamp(clamp, 0.0f, 1.0f);
}

// Goals last for one layer's IK pass: RunIK resets them before it calls the handlers, so a goal
// set outside OnAnimatorIK is lost.
void Animator::SetIKPosition(IKGoal goal, const glm::vec3& position) {
    _hands[static_cast<int>(goal)].position = position;
}

void Animator::SetIKPositionWeight(IKGoal goal, float weight) {
    _hands[static_cast<int>(goal)].positionWeight = Mathf::Clamp(weight, 0.0f, 1.0f);
}

void Animator::SetIKRotation(IKGoal goal, const glm::quat& rotation) {
    _hands[static_cast<int>(goal)].rotation = rotation;
}

void Animator::SetIKRotationWeight(IKGoal goal, float weight) {
    _hands[static_cast<int>(goal)].rotationWeight = Mathf::Clamp(weight, 0.0f, 1.0f);
}

// The bone of a role, through the skeleton description.
Transform* Animator::GetBoneTransform(std::string_view role) const {
    // Null covers a missing skeleton, an unknown role, an empty path and a bone not found; the IK
    // steps then leave that part of the figure as animated.
    const SkeletonDescription* skeleton = _skeletonAsset.get();
    if (skeleton == nullptr) {
        return nullptr;
    }
    const std::string* path = nullptr;
    if (role == "hips") {
        path = &skeleton->hips;
    } else if (role == "chest") {
        path = &skeleton->chest;
    } else if (role == "head") {
        path = &skeleton->head;
    } else if (role == "leftElbow") {
        path = &skeleton->leftElbow;
    } else if (role == "rightElbow") {
        path = &skeleton->rightElbow;
    } else if (role == "leftHand") {
        path = &skeleton->leftHand;
    } else if (role == "rightHand") {
        path = &skeleton->rightHand;
    }
    if (path == nullptr || path->empty()) {
        return nullptr;
    }
    // Searched on each call and not cached, so a bone that was replaced in the tree is found again
    // by its path.
    GameObject* bone = *path == "." ? &gameObject() : gameObject().Find(*path);
    return bone ? &bone->transform() : nullptr;
}

// Remembers a bone's rotation before IK first turns it this frame.
void Animator::SaveRotation(Transform& bone) {
    // The first save wins. A second IK layer, or the hand's rotation step after its position step,
    // would otherwise record a bone that IK has already turned.
    for (const SavedRotation& saved : _ikSaved) {
        if (saved.bone.get() == &bone) {
            return;
        }
    }
    _ikSaved.push_back({Ref<Transform>(&bone), bone.localRotation()});
}

// Puts back the rotations the last IK pass changed, so that IK never builds on itself.
void Animator::RestoreIK() {
    for (auto it = _ikSaved.rbegin(); it != _ikSaved.rend(); ++it) {
        // A bone destroyed since it was saved is skipped.
        if (Transform* bone = it->bone.get()) {
            bone->SetLocalRotation(it->localRotation);
        }
    }
    _ikSaved.clear();
}

// One layer's IK pass: goals reset, the handlers set them, then they are applied.
void Animator::RunIK(int layer) {
    // A handler that stops setting a goal thereby lets go of it, and one layer's goals do not leak
    // into the next.
    _look = LookGoal{};
    _hands[0] = HandGoal{};
    _hands[1] = HandGoal{};
    Ref<Animator> self(this);
    std::vector<Ref<Component>> handlers;
    for (const auto& component : gameObject().components()) {
        if (dynamic_cast<AnimatorIKHandler*>(component.get()) != nullptr) {
            handlers.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& entry : handlers) {
        Component* component = entry.get();
        // An earlier handler may have destroyed or disabled this one, so both are checked just
        // before its call.
        if (component == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        auto* handler = dynamic_cast<AnimatorIKHandler*>(component);
        world().CallHook(*component, "OnAnimatorIK", [&] { handler->OnAnimatorIK(layer); });
        if (!self) {
            return;
        }
    }
    ++_ikPassCount;
    // The look-at goes first: turning the chest carries along any arm below it, and a hand placed
    // earlier would be pulled off its goal.
    ApplyLookAt();
    ApplyHand(IKGoal::LeftHand);
    ApplyHand(IKGoal::RightHand);
}

// Turns the chest (its share) and then the head toward the look point.
void Animator::ApplyLookAt() {
    if (_look.weight <= 0.0f || !std::isfinite(glm::dot(_look.position, _look.position))) {
        return; // a look point at infinity or NaN would spoil the bones it turns
    }
    Transform* head = GetBoneTransform("head");
    if (head == nullptr) {
        return;
    }
    // The limit falls from 180 degrees at clamp 0 through 135 at 0.5 to 90 at 1.
    const float maxDegrees = 180.0f * (1.0f - 0.5f * _look.clamp);
    Transform* chest = GetBoneTransform("chest");
    // When one bone serves as both chest and head it is turned only once, as the head.
    if (chest != nullptr && chest != head && _look.body > 0.0f) {
        SaveRotation(*chest);
        // Measured at the head although the chest is turned, because it is the head that has to
        // face the point. At full weights the chest takes half of it: 20 of 40 degrees.
        glm::quat turn =
            LimitedTurn(head->forward(), _look.position - head->position(), maxDegrees);
        float share = _look.weight * _look.body * CHEST_SHARE;
        chest->SetRotation(Mathf::Slerp(glm::quat(1, 0, 0, 0), turn, share) * chest->rotation());
    }
    if (_look.head > 0.0f) {
        SaveRotation(*head);
        // Measured again, since turning the chest may have moved and turned the head; only what
        // remains is left to do.
        glm::quat turn =
            LimitedTurn(head->forward(), _look.position - head->position(), maxDegrees);
        float share = _look.weight * _look.head;
        head->SetRotation(Mathf::Slerp(glm::quat(1, 0, 0, 0), turn, share) * head->rotation());
    }
    // The angle still missing after both turns. It keeps its last value in frames where the
    // look-at does not run.
    _lookError = Mathf::Angle(head->forward(), _look.position - head->position());
}

// Reaches one arm toward its goal and turns the hand to the goal's rotation.
void Animator::ApplyHand(IKGoal goal) {
    const HandGoal& target = _hands[static_cast<int>(goal)];
    if (target.positionWeight <= 0.0f && target.rotationWeight <= 0.0f) {
        return;
    }
    if (!std::isfinite(glm::dot(target.position, target.position)) ||
        !std::isfinite(glm::dot(target.rotation, target.rotation))) {
        return;
    }
    const bool left = goal == IKGoal::LeftHand;
    Transform* hand = GetBoneTransform(left ? "leftHand" : "rightHand");
    Transform* elbow = GetBoneTransform(left ? "leftElbow" : "rightElbow");
    if (hand == nullptr || elbow == nullptr || elbow->parent() == nullptr) {
        return;
    }
    // The upper arm has no role of its own in the skeleton: it is whatever the elbow hangs from.
    Transform& upper = *elbow->parent();
    if (target.positionWeight > 0.0f) {
        SaveRotation(upper);
        SaveRotation(*elbow);
        SaveRotation(*hand);
        // The weight blends the goal and not the solved pose: at 0.5, a hand at x = 0 with its
        // target at x = 2 reaches for x = 1.
        glm::vec3 aim = Mathf::Lerp(hand->position(), target.position, target.positionWeight);
        SolveTwoBoneIK(upper, *elbow, *hand, aim);
    }
    if (target.rotationWeight > 0.0f) {
        SaveRotation(*hand);
        // Done after the arm is solved, since turning the upper arm and elbow would carry the
        // hand's rotation along.
        hand->SetRotation(Mathf::Slerp(hand->rotation(), target.rotation, target.rotationWeight));
    }
}

// --- Dump ---

nlohmann::json Animator::DumpState() const {
    nlohmann::json layers = nlohmann::json::array();
    for (int l = 0; l < layerCount(); ++l) {
        nlohmann::json entry = {{"name", GetLayerName(l)},
                                {"weight", GetLayerWeight(l)},
                                {"state", GetCurrentStateName(l)},
                                {"normalizedTime", GetNormalizedTime(l)}};
        // The key is present only while a cross-fade runs, so its absence means that the layer is
        // settled in one state.
        if (IsInTransition(l)) {
            entry["nextState"] = GetNextStateName(l);
        }
        layers.push_back(entry);
    }
    nlohmann::json parameters = nlohmann::json::object();
    for (const Parameter& p : _parameters) {
        switch (p.type) {
        case AnimatorParameterType::Float:
            parameters[p.name] = p.floatValue;
            break;
        case AnimatorParameterType::Int:
            parameters[p.name] = p.intValue;
            break;
        case AnimatorParameterType::Bool:
        // A trigger shows as true while it still waits for a transition to use it.
        case AnimatorParameterType::Trigger:
            parameters[p.name] = p.boolValue;
            break;
        }
    }
    nlohmann::json state = {{"layers", layers},
                            {"parameters", parameters},
                            {"eventCount", _eventCount},
                            {"ikPassCount", _ikPassCount}};
    // A negative error is left out of the dump, as an angle cannot be below 0.
    if (_lookError >= 0.0f) {
        state["lookError"] = _lookError;
    }
    return state;
}

} // namespace engine
