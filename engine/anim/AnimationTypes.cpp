/*
 * Ties the animation component and data asset types to the strings by which content names them.
 * The strings stand apart from the C++ class names: a class can be renamed freely, but changing a
 * string breaks content that uses it.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorIKTargets.h"
#include "engine/anim/SkeletonDescription.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/assets/DataAsset.h"

namespace engine {

// One registration per type.
void RegisterAnimationTypes() {
    RegisterComponent<Animator>("Animator");
    RegisterComponent<AnimationEventCounter>("AnimationEventCounter");
    RegisterComponent<AnimatorIKTargets>("AnimatorIKTargets");
    RegisterDataAsset<AnimatorController>("AnimatorController");
    RegisterDataAsset<AnimationClip>("AnimationClip");
    RegisterDataAsset<SkeletonDescription>("SkeletonDescription");
}

} // namespace engine
