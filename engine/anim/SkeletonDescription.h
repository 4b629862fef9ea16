#pragma once

#include "engine/assets/DataAsset.h"

#include <string>

namespace engine {

// The bones of a figure by their role, as object paths below the animator's object
// ({"$type": "SkeletonDescription", "head": "Hips/Chest/Neck/Head", ...}). The
// inverse-kinematics pass turns the chest and head toward a look point and reaches each arm
// with the two bones above its hand (the upper arm is the elbow's parent). A role left empty
// is not driven.
class SkeletonDescription : public DataAsset {
public:
    std::string hips;
    std::string chest;
    std::string head;
    std::string leftElbow;
    std::string rightElbow;
    std::string leftHand;
    std::string rightHand;

    void Reflect(Reflector& reflector) override;
};

} // namespace engine
