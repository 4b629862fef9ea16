#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace game {

// Keeps the horizontal view of the reference screen (360 x 640) on a window of any shape, so
// that the track is as wide on a tall phone as on the reference: the camera's vertical field of
// view (or orthographic size) grows on narrower screens. It sits on the rendering camera and
// writes the same field of view into every virtual camera under the camera's parent, which the
// camera brain then shows. It applies when enabled and again whenever the screen's shape
// changes (a resized window); with the debug switch, every frame.
class CameraConstantWidth : public engine::Component {
public:
    static constexpr float UNSET_HORIZONTAL_FOV = 120.0f;

    // V(f, a): the field of view across a side whose length is 1 / a of the other's, given f
    // across the other; degrees.
    static float ViewAngle(float fieldOfView, float aspect);

    float initialFov() const { return _initialFov; }
    float initialSize() const { return _initialSize; }
    float targetAspect() const { return _targetAspect; }
    float horizontalFov() const { return _horizontalFov; }
    // Sets the camera and the virtual cameras for an aspect (width / height).
    void ApplyFor(float aspect);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    float CurrentAspect() const;

    // Designer settings.
    glm::vec2 _defaultResolution{360.0f, 640.0f}; // the reference width and height
    float _widthOrHeight = 0.0f; // 0 keeps the width, 1 the height, between: a blend
    bool _debug = false;         // apply every frame

    float _initialSize = 5.0f;
    float _initialFov = 60.0f;
    float _targetAspect = 0.5625f;
    float _horizontalFov = UNSET_HORIZONTAL_FOV;
    float _appliedAspect = 0.0f; // the aspect last applied; 0: never
};

} // namespace game
