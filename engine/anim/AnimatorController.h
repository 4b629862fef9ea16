#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
inline constexpr EnumEntry ANIMATOR_PARAMETER_TYPE_NAMES[] = {
    {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
inline std::span<const EnumEntry> EnumNames(AnimatorParameterType) {
    return ANIMATOR_PARAMETER_TYPE_NAMES;
}

// How a layer's pose meets the layers below it: Override blends towards it by the layer's
// weight; Additive adds its difference from the rest pose, scaled by the weight.
enum class LayerBlending { Override, Additive };
inline constexpr EnumEntry LAYER_BLENDING_NAMES[] = {{"Override", 0}, {"Additive", 1}};
inline std::span<const EnumEntry> EnumNames(LayerBlending) {
    return LAYER_BLENDING_NAMES;
}

// If: the bool is on or the trigger is set; IfNot: the bool is off. Greater, Less: float or int
// against the threshold; Equals, NotEqual: int against the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
inline constexpr EnumEntry CONDITION_MODE_NAMES[] = {{"If", 0},   {"IfNot", 1},  {"Greater", 2},
                                                     {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};
inline std::span<const EnumEntry> EnumNames(ConditionMode) {
    return CONDITION_MODE_NAMES;
}

// A parameter the controller offers, with its starting value.
struct AnimatorParameterInfo {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    void Reflect(Reflector& reflector);
};

// One test a transition makes on a parameter.
struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;

    int parameterIndex = -1; // resolved when the controller is loaded

    void Reflect(Reflector& reflector);
};

// A way out of a state (or out of any state) into another, taken when every condition holds
// and, with an exit time, when the state's normalised time passes exitTime (below 1 on a
// looping clip: on every pass). The triggers among its conditions are used up when it is taken.
struct StateTransition {
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the state being left
    float duration = 0.1f; // the cross-fade; seconds, or normalised time of the state left
    bool fixedDuration = true;
    float offset = 0.0f;              // normalised time at which the new state starts
    bool canTransitionToSelf = false; // from any state only: may restart the current state

    int toIndex = -1; // resolved when the controller is loaded

    void Reflect(Reflector& reflector);
};

// A state of a layer: the clip it plays, how fast, and its ways out.
struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip; // none: the state holds the pose (a "hidden" window)
    float speed = 1.0f;           // 0 or more
    std::string speedParameter;   // a float parameter the speed is multiplied by, or ""
    std::vector<StateTransition> transitions;

    // The clip played: the designer's clip once loaded, or one set in code.
    std::shared_ptr<AnimationClip> motion;
    int speedParameterIndex = -1;

    void Reflect(Reflector& reflector);
};

// A layer of the controller: its state machine, its weight and blending, the parts of the
// figure it drives and whether it runs an inverse-kinematics pass.
struct AnimatorLayerInfo {
    std::string name;
    float weight = 1.0f;
    LayerBlending blending = LayerBlending::Override;
    // Object paths below the animator's object; each takes its subtree. Empty: everything.
    std::vector<std::string> mask;
    bool ikPass = false;
    std::string defaultState; // the first state when left empty
    std::vector<AnimatorState> states;
    std::vector<StateTransition> anyStateTransitions; // tried before the current state's

    int defaultStateIndex = 0;

    int FindState(std::string_view stateName) const; // -1 when absent
    void Reflect(Reflector& reflector);
};

// The designer description of how a figure or a window animates: its parameters and layers
// ({"$type": "AnimatorController", ...}). Shared by every animator that uses it; the animator
// keeps the running state.
class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameterInfo> parameters;
    std::vector<AnimatorLayerInfo> layers;

    int FindParameter(std::string_view name) const; // -1 when absent
    int FindLayer(std::string_view name) const;     // -1 when absent

    // Reads the fields and, when reading, resolves every name (states, parameters) to its index
    // and fails on one that names nothing or a parameter of the wrong kind.
    void Reflect(Reflector& reflector) override;
    // The same checks and resolution for a controller built in code; throws
    // std::invalid_argument naming the fault.
    void Resolve();

private:
    std::string ResolveNames(); // "" when sound, else the fault
};

} // namespace engine
