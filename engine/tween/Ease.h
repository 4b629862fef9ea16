#pragma once

#include "engine/core/Reflect.h"

#include <span>

namespace engine {

// The shape of a tween's progress over time. "In" eases start slowly, "Out" eases end slowly,
// "InOut" do both; Back overshoots, Elastic springs and Bounce bounces at the eased end.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

std::span<const EnumEntry> EnumNames(Ease);

// The eased progress for a linear progress t in [0, 1]. Every curve gives 0 at 0 and 1 at 1;
// Back and Elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);

} // namespace engine
