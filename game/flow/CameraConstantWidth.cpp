/*
 * Turns the reference screen's shape into a zoom for the current one. Awake reads the camera's own
 * size and angle and derives the horizontal angle to hold. ApplyFor works from those stored
 * values, not from what it last wrote to the camera, so repeated calls do not drift.
 */
#include "game/flow/CameraConstantWidth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/vcam/VirtualCamera.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace game {

float CameraConstantWidth::ViewAngle(float fieldOfView, float aspect) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(fieldOfView) / 2.0f) / aspect));
}

void CameraConstantWidth::Reflect(engine::Reflector& r) {
    r.Field("defaultResolution", _defaultResolution);
    r.Field("WidthOrHeight", _widthOrHeight);
    r.Field("debug", _debug);
}

void CameraConstantWidth::Awake() {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    if (camera) {
        _initialSize = camera->orthographicSize();
        _initialFov = camera->fieldOfView();
    }
    _targetAspect = _defaultResolution.x / _defaultResolution.y;
    // Passing 1 / aspect goes from the vertical angle to the horizontal one: 60 degrees at 0.5625
    // gives about 36.
    _horizontalFov = ViewAngle(_initialFov, 1.0f / _targetAspect);
}

void CameraConstantWidth::OnEnable() {
    ApplyFor(CurrentAspect());
}

// A window whose shape changed keeps the reference's width in view.
void CameraConstantWidth::Update() {
    const float aspect = CurrentAspect();
    if (_debug || aspect != _appliedAspect) {
        ApplyFor(aspect);
    }
}

float CameraConstantWidth::CurrentAspect() const {
    return float(engine::Screen::width()) / float(engine::Screen::height());
}

void CameraConstantWidth::ApplyFor(float aspect) {
    _appliedAspect = aspect;
    engine::Camera* camera = GetComponent<engine::Camera>();
    // Negated so that the NaN of a 0 by 0 screen is turned away too.
    if (!camera || !(aspect > 0.0f)) {
        return;
    }
    const float w = _widthOrHeight;
    if (camera->orthographic()) {
        // Size 5 at an aspect of 0.5 becomes 5 x 0.5625 / 0.5 = 5.625; a blend of 1 gives back 5.
        const float keepWidth = _initialSize * _targetAspect / aspect;
        camera->SetOrthographicSize(keepWidth + (_initialSize - keepWidth) * w);
        return;
    }
    // The way back to a vertical angle: 36 degrees of width at an aspect of 0.5 need about 66.
    const float keepWidth = ViewAngle(_horizontalFov, aspect);
    const float fieldOfView = keepWidth + (_initialFov - keepWidth) * w;
    camera->SetFieldOfView(fieldOfView);
    engine::Transform* parent = transform().parent();
    engine::GameObject& root = parent ? parent->gameObject() : gameObject();
    for (engine::VirtualCamera* lens : root.GetComponentsInChildren<engine::VirtualCamera>(true)) {
        lens->SetFieldOfView(fieldOfView);
    }
}

} // namespace game
