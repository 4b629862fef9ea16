/*
 * Reads an animator's parameters, layers, states and transitions through their reflected fields,
 * then turns the names by which they refer to one another into list indices. Reading through
 * Reflect and calling Resolve on a controller built in code both run the same ResolveNames pass
 * and differ only in how they report its fault. The indices hold only while the parameter and
 * state lists keep their order, so a controller whose lists change needs resolving again. A pass
 * that stops at a fault leaves the indices it had already set.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Reflect.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace engine {

// The designer fields of one parameter.
void AnimatorParameterInfo::Reflect(Reflector& reflector) {
    reflector.Field("name", name);
    reflector.Field("type", type);
    reflector.Field("defaultFloat", defaultFloat);
    reflector.Field("defaultInt", defaultInt);
    reflector.Field("defaultBool", defaultBool);
}

// The designer fields of one condition.
void TransitionCondition::Reflect(Reflector& reflector) {
    reflector.Field("parameter", parameter);
    reflector.Field("mode", mode);
    reflector.Field("threshold", threshold);
}

// The designer fields of one transition.
void StateTransition::Reflect(Reflector& reflector) {
    // toIndex is not reflected: it is worked out from the target's name on each resolve, so a
    // stored index can never disagree with the name.
    reflector.Field("to", to);
    reflector.Field("conditions", conditions);
    reflector.Field("hasExitTime", hasExitTime);
    reflector.Field("exitTime", exitTime);
    reflector.Field("duration", duration);
    reflector.Field("fixedDuration", fixedDuration);
    reflector.Field("offset", offset);
    reflector.Field("canTransitionToSelf", canTransitionToSelf);
}

// The designer fields of one state.
void AnimatorState::Reflect(Reflector& reflector) {
    reflector.Field("name", name);
    reflector.Field("clip", clip);
    reflector.Field("speed", speed);
    reflector.Field("speedParameter", speedParameter);
    reflector.Field("transitions", transitions);
}

// The index of the state with that name.
int AnimatorLayerInfo::FindState(std::string_view stateName) const {
    // The first exact match wins; ResolveNames refuses a layer with two states of one name, so in
    // a resolved controller it is the only match.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The designer fields of one layer.
void AnimatorLayerInfo::Reflect(Reflector& reflector) {
    reflector.Field("name", name);
    reflector.Field("weight", weight);
    reflector.Field("blending", blending);
    reflector.Field("mask", mask);
    reflector.Field("ikPass", ikPass);
    reflector.Field("defaultState", defaultState);
    reflector.Field("states", states);
    reflector.Field("anyStateTransitions", anyStateTransitions);
}

// The index of the parameter with that name.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index of the layer with that name.
int AnimatorController::FindLayer(std::string_view name) const {
    // ResolveNames does not compare layer names, so of two layers with the same name the first is
    // the one found.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reads the controller, then resolves its names; a fault is the asset's error.
void AnimatorController::Reflect(Reflector& reflector) {
    reflector.Field("parameters", parameters);
    reflector.Field("layers", layers);
    // Both lists must be in before this, because conditions and speeds in the layers look up
    // entries in the parameters. Writing skips it, since the indices are not among the reflected
    // fields.
    if (reflector.IsReading()) {
        std::string fault = ResolveNames();
        if (!fault.empty()) {
            reflector.Fail(fault);
        }
    }
}

// Resolves the names of a controller made in code.
void AnimatorController::Resolve() {
    std::string fault = ResolveNames();
    if (!fault.empty()) {
        throw std::invalid_argument(fault);
    }
}

namespace {

// Whether a condition's mode fits its parameter's type.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Trigger:
        // A trigger can be tested only for being set, so IfNot is refused.
        return mode == ConditionMode::If;
    case AnimatorParameterType::Bool:
        return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case AnimatorParameterType::Float:
        // A float takes no Equals or NotEqual; only an int can be tested for an exact value.
        return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
               mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
    }
    // Reached only by a type value outside the enumerators, which fits no mode.
    return false;
}

} // namespace

// Turns every name into an index; gives the first fault found, naming where it is.
std::string AnimatorController::ResolveNames() {
    std::set<std::string, std::less<>> seen;
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        if (parameters[p].name.empty()) {
            return "parameters[" + std::to_string(p) + "] has no name";
        }
        // The insert reports false when the name is already present. Unique names are what make
        // the first match of FindParameter unambiguous.
        if (!seen.insert(parameters[p].name).second) {
            return "parameter \"" + parameters[p].name + "\" is declared twice";
        }
    }
    // Serves both a state's own transitions and the layer's any-state ones. Targets are looked up
    // in the given layer alone, so a transition cannot lead into another layer. An empty result
    // means the whole list resolved.
    auto resolveTransitions = [this](AnimatorLayerInfo& layer, std::vector<StateTransition>& list,
                                     const std::string& where) -> std::string {
        for (std::size_t t = 0; t < list.size(); ++t) {
            StateTransition& transition = list[t];
            // For the second transition of state "Idle" in layer "Base", a missing target "Run"
            // gives: layer "Base" state "Idle" transitions[1] goes to no state "Run".
            std::string at = where + "[" + std::to_string(t) + "]";
            transition.toIndex = layer.FindState(transition.to);
            if (transition.toIndex < 0) {
                return at + " goes to no state \"" + transition.to + "\"";
            }
            // NaN compares false with everything, so the sign test alone would let it through; a
            // duration of 0 is accepted.
            if (!std::isfinite(transition.duration) || transition.duration < 0.0f) {
                return at + " has a negative duration";
            }
            for (TransitionCondition& condition : transition.conditions) {
                condition.parameterIndex = FindParameter(condition.parameter);
                if (condition.parameterIndex < 0) {
                    return at + " tests no parameter \"" + condition.parameter + "\"";
                }
                // The index is known to be in range here, because a missing parameter has already
                // returned.
                AnimatorParameterType type = parameters[condition.parameterIndex].type;
                if (!ModeFits(condition.mode, type)) {
                    return at + " tests the " + std::string(EnumName(type)) + " parameter \"" +
                           condition.parameter + "\" with " + std::string(EnumName(condition.mode));
                }
            }
        }
        return {};
    };
    for (std::size_t l = 0; l < layers.size(); ++l) {
        AnimatorLayerInfo& layer = layers[l];
        std::string where = "layer \"" + layer.name + "\"";
        // With at least one state guaranteed, index 0 is a valid default further down.
        if (layer.states.empty()) {
            return where + " has no states";
        }
        // Made anew for each layer, so two layers may use the same state name.
        std::set<std::string, std::less<>> names;
        for (AnimatorState& state : layer.states) {
            if (!names.insert(state.name).second) {
                return where + " has two states named \"" + state.name + "\"";
            }
            if (!std::isfinite(state.speed) || state.speed < 0.0f) {
                return where + " state \"" + state.name + "\" has a negative speed";
            }
            // Without a designer clip, motion keeps what code put there, so resolving does not
            // wipe a clip set by hand.
            if (state.clip) {
                state.motion = state.clip.shared();
            }
            // Reset first, so that resolving again after the speed parameter's name was cleared
            // leaves no old index behind.
            state.speedParameterIndex = -1;
            if (!state.speedParameter.empty()) {
                state.speedParameterIndex = FindParameter(state.speedParameter);
                // The order of the two tests matters: the index must be known not to be -1 before
                // it is used as a subscript.
                if (state.speedParameterIndex < 0 ||
                    parameters[state.speedParameterIndex].type != AnimatorParameterType::Float) {
                    return where + " state \"" + state.name + "\" has no float parameter \"" +
                           state.speedParameter + "\" for its speed";
                }
            }
        }
        layer.defaultStateIndex =
            layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        if (layer.defaultStateIndex < 0) {
            return where + " starts in no state \"" + layer.defaultState + "\"";
        }
        // A second loop over the states, run once the first has found every name in the layer to
        // be unique, so each target name leads to one state whichever order the states are listed
        // in.
        for (AnimatorState& state : layer.states) {
            std::string fault = resolveTransitions(
                layer, state.transitions, where + " state \"" + state.name + "\" transitions");
            if (!fault.empty()) {
                return fault;
            }
        }
        std::string fault =
            resolveTransitions(layer, layer.anyStateTransitions, where + " anyStateTransitions");
        if (!fault.empty()) {
            return fault;
        }
    }
    return {};
}

} // namespace engine
