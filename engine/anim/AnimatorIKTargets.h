#pragma once

#include "engine/anim/AnimatorIKHandler.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// Designer-set IK goals for one layer of the animator on the same object: a look target with
// its weights, and hand targets that the arms reach for (position and rotation). A target left
// empty, or destroyed, is not used.
class AnimatorIKTargets : public Component, public AnimatorIKHandler {
public:
    int layer = 0; // the layer whose IK pass this drives
    ObjectRef<Transform> lookTarget;
    float lookWeight = 1.0f;
    float bodyWeight = 0.5f;
    float headWeight = 1.0f;
    float clampWeight = 0.5f;
    ObjectRef<Transform> leftHandTarget;
    ObjectRef<Transform> rightHandTarget;
    float handWeight = 1.0f; // position and rotation weight of both hands

    void OnAnimatorIK(int layerIndex) override;
    void OnCloned(const CloneMap& map) override;
    void Reflect(Reflector& reflector) override;
};

} // namespace engine
