/*
 * Lists the object path of each bone role as a reflected field; the paths are plain strings here
 * and are not checked against a skeleton.
 */
#include "engine/anim/SkeletonDescription.h"

#include "engine/core/Reflect.h"

namespace engine {

// The roles, each an object path.
void SkeletonDescription::Reflect(Reflector& reflector) {
    reflector.Field("hips", hips);
    reflector.Field("chest", chest);
    reflector.Field("head", head);
    reflector.Field("leftElbow", leftElbow);
    reflector.Field("rightElbow", rightElbow);
    reflector.Field("leftHand", leftHand);
    reflector.Field("rightHand", rightHand);
}

} // namespace engine
