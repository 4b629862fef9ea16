#pragma once

namespace engine {

// A component on an animator's object that drives the inverse-kinematics pass of the layers
// that have one: it sets the look-at and hand goals on the animator (Animator::SetLookAt...,
// SetIKPosition...), which then applies them to the skeleton. Goals start at weight 0 before
// every call, so a pass that sets nothing leaves the pose alone.
class AnimatorIKHandler {
public:
    virtual ~AnimatorIKHandler() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

} // namespace engine
