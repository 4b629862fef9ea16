/*
 * Moves the rendering camera to the pose of the live virtual camera, cutting or blending whenever
 * another one goes live. UpdateBrain asks the world's VirtualCameraSystem for the live camera,
 * compares it with the one it showed before, and passes either that camera's state or a mix to
 * Show, which writes the transform and the Camera's field of view. The last shown state is kept,
 * since the next blend starts from it. Enabling the component puts it on the system's list, and
 * disabling takes it off.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/VirtualCameraSystem.h"
#include "engine/vcam/VirtualCameraTimeline.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
// The numbers must match the order of the enumerators in BlendStyle.
constexpr std::array<EnumEntry, 5> BLEND_STYLE_NAMES{
    {{"Cut", 0}, {"EaseInOut", 1}, {"EaseIn", 2}, {"EaseOut", 3}, {"Linear", 4}}};

float Shape(BlendStyle style, float t) {
    switch (style) {
    case BlendStyle::Cut:
        return 1.0f;
    case BlendStyle::EaseInOut:
        return Evaluate(Ease::InOutCubic, t);
    case BlendStyle::EaseIn:
        return Evaluate(Ease::InCubic, t);
    case BlendStyle::EaseOut:
        return Evaluate(Ease::OutCubic, t);
    case BlendStyle::Linear:
        return t;
    }
    return t;
}
} // namespace

std::span<const EnumEntry> EnumNames(BlendStyle) {
    return BLEND_STYLE_NAMES;
}

void CameraBlend::Reflect(Reflector& r) {
    r.Field("style", style);
    r.Field("time", time);
}

void CameraBrain::Reflect(Reflector& r) {
    r.Field("defaultBlend", _defaultBlend);
    r.Field("unscaledTime", _unscaledTime);
}

void CameraBrain::OnEnable() {
    VirtualCameraSystem::Of(world()).Add(*this);
}

void CameraBrain::OnDisable() {
    // Looks the system up without Of, which would add one to the world just to leave it.
    if (VirtualCameraSystem* system = world().GetSystem<VirtualCameraSystem>()) {
        system->Remove(*this);
    }
}

float CameraBrain::blendProgress() const {
    return _blending && _blendTime > 0.0f ? std::clamp(_blendElapsed / _blendTime, 0.0f, 1.0f)
                                          : 1.0f;
}

void CameraBrain::UpdateBrain(float dt) {
    VirtualCameraSystem& system = VirtualCameraSystem::Of(world());
    VirtualCamera* live = system.LiveCamera();
    if (live != _active.get()) {
        // Blends only between two cameras: the first camera, or one that appears after a spell
        // with none, is cut to, as there is no _active to leave.
        const bool blend = _hasOutput && _active && live != nullptr &&
                           _defaultBlend.style != BlendStyle::Cut && _defaultBlend.time > 0.0f;
        if (blend) {
            _blendFrom = _output; // from wherever the view is now, even halfway through a blend
            _blendElapsed = 0.0f;
            // Time and style are copied, so SetDefaultBlend affects the next switch and not the
            // running blend.
            _blendTime = _defaultBlend.time;
            _blendStyle = _defaultBlend.style;
        }
        _blending = blend;
        _lastFrom = _active ? _active->gameObject().name() : std::string();
        _lastTo = live ? live->gameObject().name() : std::string();
        _lastSwitchTime = world().timeState().time;
        _active = Ref<VirtualCamera>(live);
        ++_switches;
    }
    // The switch to none is recorded above, while _output keeps the last view shown.
    if (live == nullptr) {
        return;
    }
    if (_blending) {
        // The frame of the switch already counts: with a 2 s linear blend and dt 0.5, the first
        // update shows t = 0.25, and the fourth reaches 2.0, ends the blend and shows the live
        // state itself.
        _blendElapsed += dt;
        if (_blendElapsed >= _blendTime - 1e-5f) {
            _blending = false;
        }
    }
    if (_blending) {
        const float t = Shape(_blendStyle, std::clamp(_blendElapsed / _blendTime, 0.0f, 1.0f));
        const CameraState& to = live->state();
        CameraState mixed;
        mixed.position = _blendFrom.position + (to.position - _blendFrom.position) * t;
        mixed.rotation = Mathf::Slerp(_blendFrom.rotation, to.rotation, t);
        mixed.fieldOfView = _blendFrom.fieldOfView + (to.fieldOfView - _blendFrom.fieldOfView) * t;
        Show(mixed);
    } else {
        Show(live->state());
    }
}

void CameraBrain::Show(const CameraState& state) {
    _output = state;
    _hasOutput = true;
    transform().SetPositionAndRotation(state.position, state.rotation);
    // Without a Camera on the object the transform is still driven.
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetFieldOfView(state.fieldOfView);
    }
}

nlohmann::json CameraBrain::DumpState() const {
    const glm::vec3 euler = Mathf::ToEuler(_output.rotation);
    return {{"activeCamera", _active ? _active->gameObject().name() : std::string()},
            {"blending", _blending},
            {"blendProgress", blendProgress()},
            {"switches", _switches},
            {"lastSwitch", {{"from", _lastFrom}, {"to", _lastTo}, {"at", _lastSwitchTime}}},
            {"output",
             {{"position", {_output.position.x, _output.position.y, _output.position.z}},
              {"rotation", {euler.x, euler.y, euler.z}},
              {"fieldOfView", _output.fieldOfView}}}};
}

void RegisterVirtualCameraComponents() {
    // The brain drives a Camera; scenes can name one even before the render layer registers it.
    if (ComponentTypes::Find("Camera") == nullptr) {
        RegisterComponent<Camera>("Camera");
    }
    RegisterComponent<VirtualCamera>("VirtualCamera");
    RegisterComponent<CameraBrain>("CameraBrain");
    RegisterComponent<VirtualCameraTimeline>("VirtualCameraTimeline");
}

} // namespace engine
