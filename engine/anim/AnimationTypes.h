#pragma once

namespace engine {

// Makes the animation components ("Animator", "AnimationEventCounter", "AnimatorIKTargets") and
// data assets ("AnimatorController", "AnimationClip", "SkeletonDescription") available to
// content by name. Safe to call more than once.
void RegisterAnimationTypes();

} // namespace engine
