/*
 * Works out where a virtual camera stands and looks in each frame. UpdateState damps the position
 * towards the follow target, then turns from that position to the look-at target, writes the pose
 * to the transform and finally adds noise to the published state alone. The damped pose lives in
 * _position and _rotation between frames, so each update continues from the last one. OnEnable
 * drops that continuity, so the first update afterwards snaps into place.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/vcam/VirtualCameraSystem.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr std::array<EnumEntry, 2> FOLLOW_SPACE_NAMES{{{"World", 0}, {"Target", 1}}};
constexpr float CATCH_UP = 4.60517f; // ln 100: the gap left after `damping` seconds is 1 %

// The part of the gap closed in dt seconds for a damping time.
float DampFactor(float damping, float dt) {
    // Exponential decay makes the result independent of the frame rate: with damping 1, one step
    // of 1 s leaves 1 % of the gap, and two steps of 0.5 s leave 10 % of 10 %, the same. The test
    // for 0 avoids the division.
    return damping <= 0.0f ? 1.0f : 1.0f - std::exp(-CATCH_UP * dt / damping);
}

// Smooth noise in [-1, 1]: three sines of unrelated frequencies, phase-shifted per channel, so
// the wobble never visibly repeats and a run replays exactly.
float Wobble(double time, int channel) {
    const double phase = channel * 1.61803398875;
    // The weights 0.5, 0.3 and 0.2 add up to 1, which keeps the sum in range.
    return static_cast<float>(0.5 * std::sin(6.2831853 * (time + phase)) +
                              0.3 * std::sin(6.2831853 * (time * 2.137 + phase * 1.7)) +
                              0.2 * std::sin(6.2831853 * (time * 4.373 + phase * 2.3)));
}

} // namespace

std::span<const EnumEntry> EnumNames(FollowSpace) {
    return FOLLOW_SPACE_NAMES;
}

void CameraNoise::Reflect(Reflector& r) {
    r.Field("positionAmplitude", positionAmplitude);
    r.Field("rotationAmplitude", rotationAmplitude);
    r.Field("frequency", frequency);
    r.Field("amplitudeGain", amplitudeGain);
    r.Field("frequencyGain", frequencyGain);
}

void VirtualCamera::Reflect(Reflector& r) {
    r.Field("priority", _priority);
    r.Field("follow", _follow);
    r.Field("lookAt", _lookAt);
    r.Field("followOffset", _followOffset);
    r.Field("lookAtOffset", _lookAtOffset);
    r.Field("followSpace", _followSpace);
    r.Field("damping", _damping);
    r.Field("lookDamping", _lookDamping);
    r.Field("fieldOfView", _fieldOfView);
    r.Field("noise", _noise);
}

void VirtualCamera::OnEnable() {
    VirtualCameraSystem& system = VirtualCameraSystem::Of(world());
    _activationOrder = system.NextActivation();
    _hasState = false;
    system.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (VirtualCameraSystem* system = world().GetSystem<VirtualCameraSystem>()) {
        system->Remove(*this);
    }
}

nlohmann::json VirtualCamera::DumpState() const {
    const glm::vec3 euler = Mathf::ToEuler(_state.rotation);
    return {{"live", isLive()},
            {"state",
             {{"position", {_state.position.x, _state.position.y, _state.position.z}},
              {"rotation", {euler.x, euler.y, euler.z}},
              {"fieldOfView", _state.fieldOfView}}}};
}

void VirtualCamera::UpdateState(float dt) {
    Transform& own = transform();
    glm::vec3 desired = own.position();
    if (Transform* target = _follow.get()) {
        // In target space a half turn of the target about y takes the offset (0, 0, -10) to (0, 0,
        // 10).
        const glm::vec3 offset = _followSpace == FollowSpace::Target
                                     ? target->rotation() * _followOffset
                                     : _followOffset;
        desired = target->position() + offset;
    }
    glm::quat desiredRotation = own.rotation();
    // Without a follow target the object's own position is taken undamped, so code that moves the
    // object moves the camera at once.
    if (!_hasState || !_follow) {
        _position = desired;
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            _position[axis] += (desired[axis] - _position[axis]) * DampFactor(_damping[axis], dt);
        }
    }
    if (Transform* target = _lookAt.get()) {
        const glm::vec3 towards = target->position() + _lookAtOffset - _position;
        // A target practically at the camera gives no direction to look in; the object's present
        // rotation then stands.
        if (glm::dot(towards, towards) > 1e-10f) {
            desiredRotation = Mathf::LookRotation(towards);
        }
        _rotation = _hasState
                        ? Mathf::Slerp(_rotation, desiredRotation, DampFactor(_lookDamping, dt))
                        : desiredRotation;
    } else {
        _rotation = desiredRotation;
    }
    _hasState = true;
    if (_follow || _lookAt) {
        // Written before the noise is added, because the next update may read this rotation back
        // and the wobble would pile up. With neither target the transform is left alone.
        own.SetPositionAndRotation(_position, _rotation);
    }

    _state.position = _position;
    _state.rotation = _rotation;
    _state.fieldOfView = _fieldOfView;
    // Summing scaled steps, instead of scaling the total time, lets the frequency gain change
    // without a jump in the wobble.
    _noiseTime += static_cast<double>(dt) * _noise.frequency * _noise.frequencyGain;
    const float gain = _noise.amplitudeGain;
    if (gain != 0.0f) {
        const glm::vec3 shift(Wobble(_noiseTime, 0), Wobble(_noiseTime, 1), Wobble(_noiseTime, 2));
        const glm::vec3 turn(Wobble(_noiseTime, 3), Wobble(_noiseTime, 4), Wobble(_noiseTime, 5));
        // Rotating the shift applies it along the camera's own axes.
        _state.position += _rotation * (shift * _noise.positionAmplitude * gain);
        _state.rotation = _rotation * Mathf::Euler(turn * _noise.rotationAmplitude * gain);
    }
}

} // namespace engine
