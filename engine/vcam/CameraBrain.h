#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/vcam/VirtualCamera.h"

#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// How the rendering camera goes from one virtual camera to the next.
enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };
std::span<const EnumEntry> EnumNames(BlendStyle);

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f; // seconds; 0 cuts

    void Reflect(Reflector& r);
};

// Sits on the rendering camera's object and makes it show the live virtual camera: each late
// update it takes the live camera's state (position, rotation, field of view) onto its object
// and its Camera. When the live camera changes it blends over the default blend's time from
// where the rendering camera was at that moment to the new camera (which keeps moving during the
// blend); a cut, or a blend time of 0, jumps at once. With no live camera it leaves the rendering
// camera where it is.
class CameraBrain : public Component {
public:
    VirtualCamera* activeCamera() const { return _active.get(); }
    bool isBlending() const { return _blending; }
    float blendProgress() const; // 0..1 through the running blend; 1 when none runs
    const CameraBlend& defaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlend& blend) { _defaultBlend = blend; }
    bool unscaledTime() const { return _unscaledTime; }
    const CameraState& output() const { return _output; }
    int switchCount() const { return _switches; } // how often the live camera changed
    // Live state for the scene dump: the live camera, the blend and the last switch.
    nlohmann::json DumpState() const;

    // One update of dt seconds: what the virtual-camera system calls each late update.
    void UpdateBrain(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    void Show(const CameraState& state);

    CameraBlend _defaultBlend;
    bool _unscaledTime = false; // blends go on while the time scale is 0

    Ref<VirtualCamera> _active;
    CameraState _output;
    CameraState _blendFrom;
    float _blendElapsed = 0.0f;
    float _blendTime = 0.0f;
    BlendStyle _blendStyle = BlendStyle::Cut;
    int _switches = 0;
    std::string _lastFrom, _lastTo; // object names of the last switch ("" for none)
    double _lastSwitchTime = 0.0;   // scaled time of the last switch
    bool _hasOutput = false;
    bool _blending = false;
};

// Makes the virtual-camera components available to templates ("VirtualCamera", "CameraBrain",
// "VirtualCameraTimeline"), and "Camera" when nothing has registered it yet.
void RegisterVirtualCameraComponents();

} // namespace engine
