/*
 * Assembles animator data in code from the bottom up: Curve and MoveX feed Clip, a clip goes into
 * State, When goes into To, and Layer and Param end in Controller, which resolves the result
 * before returning it. No builder here takes the transitions made by To, so a test places them
 * itself. Nothing is checked on the way, which lets a test build faulty data on purpose and read
 * the complaints through WarningLog.
 */
#pragma once

// Small builders for animator tests: clips, states and controllers made in code, and a lamp
// component whose reflected fields clips can drive.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace anim_test {

using namespace engine;

// A component with one field of each kind a curve may drive.
class Lamp : public Component {
public:
    float alpha = 1.0f;
    Color tint = Color::White();
    bool lit = false;
    int level = 0;
    glm::vec2 spot{1.0f, 1.0f}; // the lit patch's width and depth
    std::string label = "lamp";

    // Curves address the fields by these names, so a property given to Curve has to match one of
    // them.
    void Reflect(Reflector& r) override {
        r.Field("alpha", alpha);
        r.Field("tint", tint);
        r.Field("lit", lit);
        r.Field("level", level);
        r.Field("spot", spot);
        r.Field("label", label);
    }
};

inline ClipCurve Curve(std::string path, std::string component, std::string property,
                       AnimationCurve curve) {
    ClipCurve c;
    c.path = std::move(path);
    c.component = std::move(component);
    c.property = std::move(property);
    c.curve = std::move(curve);
    return c;
}

// A curve on a local position axis, going linearly from `from` to `to` over the clip.
inline ClipCurve MoveX(std::string path, float from, float to, float length = 1.0f) {
    // The keys lie at 0 and length, so length has to equal the clip's own for the motion to fill
    // it. From 0 to 4 over a length of 2, x is 2 at time 1.
    return Curve(std::move(path), "Transform", "localPosition.x",
                 AnimationCurve::Linear(0.0f, from, length, to));
}

// The length is taken as given, not worked out from the curves. The shared pointer lets several
// states play one clip.
inline std::shared_ptr<AnimationClip> Clip(float length, bool loop, std::vector<ClipCurve> curves,
                                           std::vector<AnimationEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->curves = std::move(curves);
    clip->events = std::move(events);
    return clip;
}

inline AnimationEvent Event(float time, std::string function) {
    AnimationEvent event;
    event.time = time;
    event.function = std::move(function);
    return event;
}

// Without a clip the state has no motion.
inline AnimatorState State(std::string name, std::shared_ptr<AnimationClip> clip = nullptr) {
    AnimatorState state;
    state.name = std::move(name);
    state.motion = std::move(clip);
    return state;
}

// By default the transition has no conditions and a duration of 0.
inline StateTransition To(std::string to, std::vector<TransitionCondition> conditions = {},
                          float duration = 0.0f) {
    StateTransition transition;
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    return transition;
}

inline TransitionCondition When(std::string parameter, ConditionMode mode, float threshold = 0.0f) {
    TransitionCondition condition;
    condition.parameter = std::move(parameter);
    condition.mode = mode;
    condition.threshold = threshold;
    return condition;
}

inline AnimatorParameterInfo Param(std::string name, AnimatorParameterType type) {
    AnimatorParameterInfo info;
    info.name = std::move(name);
    info.type = type;
    return info;
}

inline AnimatorLayerInfo Layer(std::string name, std::vector<AnimatorState> states) {
    AnimatorLayerInfo layer;
    layer.name = std::move(name);
    layer.states = std::move(states);
    return layer;
}

inline std::shared_ptr<AnimatorController> Controller(std::vector<AnimatorParameterInfo> parameters,
                                                      std::vector<AnimatorLayerInfo> layers) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = std::move(parameters);
    controller->layers = std::move(layers);
    // Must follow both assignments: called earlier, it would work on an empty controller.
    controller->Resolve();
    return controller;
}

// Collects the warnings logged while it lives.
class WarningLog {
public:
    WarningLog() {
        // The listener holds this object's address, so a WarningLog must not be copied or moved in
        // use. Lines of other levels are dropped.
        Log::SetDiagnosticListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Warning) {
                lines.push_back(line);
            }
        });
    }
    // Clears the listener, which would otherwise point to a dead object. No earlier listener is
    // put back, so two of these should not overlap.
    ~WarningLog() { Log::SetDiagnosticListener({}); }
    bool Mentions(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // In the order logged, and open to tests that need the number of warnings.
    std::vector<std::string> lines;
};

} // namespace anim_test
