/*
 * Passes designer-set look and hand targets to the Animator on the same object each time
 * OnAnimatorIK is called for the chosen layer. Positions are read from the target transforms on
 * every call, so moving targets are followed, and a target that is missing leaves its goal
 * untouched.
 */
#include "engine/anim/AnimatorIKTargets.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"

namespace engine {

// Hands the targets to the animator for its layer's pass.
void AnimatorIKTargets::OnAnimatorIK(int layerIndex) {
    // The call carries the layer whose pass is running; without this test the goals would be set
    // in the passes of other layers too.
    if (layerIndex != layer) {
        return;
    }
    Animator* animator = GetComponent<Animator>();
    if (animator == nullptr) {
        return;
    }
    if (Transform* target = lookTarget.get()) {
        animator->SetLookAtPosition(target->position());
        animator->SetLookAtWeight(lookWeight, bodyWeight, headWeight, 0.0f, clampWeight);
    }
    // The order must match the IKGoal values, as the loop index is cast to the goal: 0 for the
    // left hand, 1 for the right.
    const ObjectRef<Transform>* hands[2] = {&leftHandTarget, &rightHandTarget};
    for (int i = 0; i < 2; ++i) {
        if (Transform* target = hands[i]->get()) {
            IKGoal goal = static_cast<IKGoal>(i);
            animator->SetIKPosition(goal, target->position());
            animator->SetIKPositionWeight(goal, handWeight);
            animator->SetIKRotation(goal, target->rotation());
            animator->SetIKRotationWeight(goal, handWeight);
        }
    }
}

// Points the targets into the cloned tree.
void AnimatorIKTargets::OnCloned(const CloneMap& map) {
    RemapObjectRefs(*this, map);
}

// Designer fields.
void AnimatorIKTargets::Reflect(Reflector& reflector) {
    reflector.Field("layer", layer);
    reflector.Field("lookTarget", lookTarget);
    reflector.Field("lookWeight", lookWeight);
    reflector.Field("bodyWeight", bodyWeight);
    reflector.Field("headWeight", headWeight);
    reflector.Field("clampWeight", clampWeight);
    reflector.Field("leftHandTarget", leftHandTarget);
    reflector.Field("rightHandTarget", rightHandTarget);
    reflector.Field("handWeight", handWeight);
}

} // namespace engine
