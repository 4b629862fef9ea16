#pragma once

#include "engine/anim/AnimationChannels.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonDescription.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// Which clock drives an animator: the scaled frame time, or the real one (a window that must
// animate while the game is paused at time scale 0).
enum class AnimatorUpdateMode { Normal, UnscaledTime };
inline constexpr EnumEntry ANIMATOR_UPDATE_MODE_NAMES[] = {{"Normal", 0}, {"UnscaledTime", 1}};
inline std::span<const EnumEntry> EnumNames(AnimatorUpdateMode) {
    return ANIMATOR_UPDATE_MODE_NAMES;
}

// The hand goals of the inverse-kinematics pass.
enum class IKGoal { LeftHand = 0, RightHand = 1 };

// Plays a controller's layered state machines on the object tree it sits on. Each frame, after
// the LateUpdate hooks (AnimationSystem), every layer advances its state by the frame time ×
// speed, takes the first transition whose conditions hold (any-state transitions first), fires
// the clip events passed on the way, and samples its clips (cross-fading during a transition);
// the layers are blended in order by weight, within their masks, and written to the tree; then
// each layer with an IK pass calls the AnimatorIKHandler components of the object and applies
// the look-at and hand goals they set to the skeleton.
//
// Parameters are found by name or by hash (StringToHash); asking for one the controller does not
// have, or of another kind, logs a warning and changes nothing (a read gives the zero value).
class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);

    static int StringToHash(std::string_view name); // the same number on every run

    // Set-up.
    const std::shared_ptr<AnimatorController>& controller() const { return _runtime; }
    // Starts the controller afresh: parameters at their defaults, layers in their first states.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<SkeletonDescription>& skeleton() const { return _skeletonAsset; }
    void SetSkeleton(std::shared_ptr<SkeletonDescription> skeleton);
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; } // 0 or more
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    // Binds the clips' curves to the object tree again (after children were added or renamed).
    void Rebind();

    // Parameters.
    bool HasParameter(std::string_view name) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsTriggerSet(std::string_view name) const;

    // Layers and states.
    int layerCount() const { return static_cast<int>(_layers.size()); }
    int GetLayerIndex(std::string_view name) const; // -1 when absent
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);            // clamped to [0, 1]
    const std::string& GetCurrentStateName(int layer) const; // "" for no such layer
    bool IsCurrentState(int layer, std::string_view state) const;
    // Time in the current state over its clip's length: 1.5 is halfway through a second pass.
    float GetNormalizedTime(int layer) const;
    bool IsInTransition(int layer) const;
    const std::string& GetNextStateName(int layer) const; // "" when not in a transition
    // Jumps to the state at once (no cross-fade), on the given layer or, with -1, on the first
    // layer that has it. An unknown state logs a warning.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Cross-fades to the state over duration seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1);

    // Inverse-kinematics goals, set from AnimatorIKHandler::OnAnimatorIK.
    void SetLookAtPosition(const glm::vec3& position) { _look.position = position; }
    // weight scales the whole turn; body is the chest's share and head the head's; eyes has no
    // bones to drive; clamp limits each bone's turn to 180° × (1 − clamp / 2).
    void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f,
                         float clamp = 0.5f);
    void SetIKPosition(IKGoal goal, const glm::vec3& position);
    void SetIKPositionWeight(IKGoal goal, float weight);
    void SetIKRotation(IKGoal goal, const glm::quat& rotation);
    void SetIKRotationWeight(IKGoal goal, float weight);
    // A bone of the skeleton by role ("head", "chest", "hips", "leftHand", ...); null when the
    // skeleton has no such role or the bone is missing.
    Transform* GetBoneTransform(std::string_view role) const;

    // Advances the animation by deltaTime seconds (times speed) and applies it. The animation
    // system calls it each frame; tests may call it directly.
    void Evaluate(float deltaTime);

    // Live counters, for tests and the scene dump.
    std::uint64_t eventCount() const { return _eventCount; }   // clip events fired
    std::uint64_t ikPassCount() const { return _ikPassCount; } // IK passes run
    // The angle in degrees between the head's forward and the look point after the last pass
    // that looked at something; negative before any.
    float lookError() const { return _lookError; }
    // Layers, states, parameters and counters as JSON, for the scene dump.
    nlohmann::json DumpState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Designer fields: controller, skeleton, speed, updateMode.
    void Reflect(Reflector& reflector) override;

private:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false; // also a trigger's state
    };
    struct LayerRun {
        float weight = 1.0f;
        int state = 0;
        double time = 0.0; // seconds played in the state (grows past the clip's length)
        bool fresh = true; // entered since the last advance: its start counts as passed
        int next = -1;     // the state being faded to, or -1
        double nextTime = 0.0;
        bool nextFresh = true;
        double fadeElapsed = 0.0;
        double fadeDuration = 0.0; // seconds
    };
    struct HandGoal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct LookGoal {
        glm::vec3 position{0.0f};
        float weight = 0.0f;
        float body = 0.0f;
        float head = 1.0f;
        float clamp = 0.5f;
    };
    struct TransitionCheck {
        int layer;
        double before; // the state's play time at the start of the frame
        bool fresh;
    };
    struct SavedRotation {
        Ref<Transform> bone;
        glm::quat localRotation;
    };

    void StartController(std::shared_ptr<AnimatorController> controller);
    Parameter* FindParameter(int hash, AnimatorParameterType type, const char* action);
    const Parameter* FindParameter(int hash, AnimatorParameterType type, const char* action) const;
    const AnimatorState& StateOf(int layer, int state) const;
    double StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    void EnterState(LayerRun& run, int layer, int state, float normalizedTime);
    bool ConditionsHold(const StateTransition& transition) const;
    bool ExitTimePassed(const StateTransition& transition, int layer, double before, double now,
                        bool fresh) const;
    void TakeTransition(LayerRun& run, int layer, const StateTransition& transition);
    void TryTransitions(int layer, double before, bool fresh);
    // Fires the events of the state's clip met between two play times; false when the animator
    // was destroyed by a handler.
    bool FireEvents(int layer, int state, double before, double now, bool fresh);
    void Sample(int layer, int state, double time, float weight);
    void BindAll();
    void RunIK(int layer);
    void ApplyLookAt();
    void ApplyHand(IKGoal goal);
    void SaveRotation(Transform& bone);
    void RestoreIK();
    void Unregister();

    // Designer fields.
    AssetRef<AnimatorController> _controller;
    AssetRef<SkeletonDescription> _skeleton;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;

    // Running state.
    std::shared_ptr<AnimatorController> _runtime; // the controller being played
    std::shared_ptr<SkeletonDescription> _skeletonAsset;
    std::vector<Parameter> _parameters;
    std::vector<LayerRun> _layers;
    AnimationChannels _channels;
    bool _bound = false;
    std::vector<std::vector<unsigned char>> _masks; // per layer, per channel: may drive it
    std::vector<float> _values;                     // blended result per channel
    std::vector<unsigned char> _touched;
    std::vector<float> _layerSum; // one layer's weighted samples
    std::vector<float> _layerWeight;
    LookGoal _look;
    HandGoal _hands[2];
    std::vector<TransitionCheck> _checks; // layers whose transitions are tried this frame
    // Bones the last IK pass turned, with the rotations the animation left them.
    std::vector<SavedRotation> _ikSaved;
    std::uint64_t _eventCount = 0;
    std::uint64_t _ikPassCount = 0;
    float _lookError = -1.0f;
    bool _registered = false;
};

} // namespace engine
