#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Where a rendering camera is and how it sees: what a virtual camera proposes and the brain
// shows.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
};

// The frame the follow offset is written in: the world's axes, or the follow target's own
// (the offset turns with the target).
enum class FollowSpace { World, Target };
std::span<const EnumEntry> EnumNames(FollowSpace);

// Camera shake as a steady wobble: position and rotation offsets that drift smoothly, scaled
// by the amplitude gain (0: still) and sped up by the frequency gain. Gameplay shakes the camera
// by raising the gain for a while.
struct CameraNoise {
    glm::vec3 positionAmplitude{0.1f}; // metres at gain 1
    glm::vec3 rotationAmplitude{1.0f}; // degrees at gain 1
    float frequency = 1.0f;            // wobbles per second at gain 1
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;

    void Reflect(Reflector& r);
};

// A camera placement that the rendering camera's brain can take over: it follows a target at an
// offset with damping, turns to look at a target, and has its own lens and noise. Of the virtual
// cameras that are enabled and active in the hierarchy, the one with the highest priority is
// live; among equals, the one enabled most recently. Without a follow target the camera stands
// where its object stands; without a look-at target it keeps its object's rotation (or, when
// following, the rotation it has).
//
// Each late update (after the tweens) the virtual camera works out its state and writes the
// followed, damped pose (without noise) to its own transform.
class VirtualCamera : public Component {
public:
    Transform* follow() const { return _follow.get(); }
    void SetFollow(Transform* target) { _follow.Set(target); }
    Transform* lookAt() const { return _lookAt.get(); }
    void SetLookAt(Transform* target) { _lookAt.Set(target); }
    // Added to the look-at target's position (world axes): a chase camera looks ahead of what
    // it follows, so that the followed object sits low on the screen.
    const glm::vec3& lookAtOffset() const { return _lookAtOffset; }
    void SetLookAtOffset(const glm::vec3& offset) { _lookAtOffset = offset; }
    const glm::vec3& followOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { _followOffset = offset; }
    FollowSpace followSpace() const { return _followSpace; }
    void SetFollowSpace(FollowSpace space) { _followSpace = space; }
    // Seconds to close about 99 % of the gap to the followed place, per world axis; 0: at once.
    const glm::vec3& damping() const { return _damping; }
    void SetDamping(const glm::vec3& damping) { _damping = damping; }
    float lookDamping() const { return _lookDamping; }
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    CameraNoise& noise() { return _noise; }
    float amplitudeGain() const { return _noise.amplitudeGain; }
    void SetAmplitudeGain(float gain) { _noise.amplitudeGain = gain; }
    int priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    // Whether this camera would be live: enabled and active in the hierarchy.
    bool isLive() const { return isActiveAndEnabled(); }
    // Grows each time a virtual camera of the world is enabled: the most recent wins ties.
    std::uint64_t activationOrder() const { return _activationOrder; }
    // The camera's last state, noise included.
    const CameraState& state() const { return _state; }
    // Works out the state for a frame of dt seconds (what the virtual-camera system calls).
    void UpdateState(float dt);
    // Live state for the scene dump: live or not, and the state with noise.
    nlohmann::json DumpState() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override { RemapObjectRefs(*this, map); }

private:
    ObjectRef<Transform> _follow;
    ObjectRef<Transform> _lookAt;
    glm::vec3 _followOffset{0.0f, 0.0f, -10.0f};
    glm::vec3 _lookAtOffset{0.0f};
    FollowSpace _followSpace = FollowSpace::World;
    glm::vec3 _damping{1.0f};
    float _lookDamping = 0.0f;
    float _fieldOfView = 60.0f;
    int _priority = 10;
    CameraNoise _noise;

    CameraState _state;
    glm::vec3 _position{0.0f}; // followed and damped, without noise
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    double _noiseTime = 0.0;
    std::uint64_t _activationOrder = 0;
    bool _hasState = false; // false until the first update after being enabled: no damping then
};

} // namespace engine
