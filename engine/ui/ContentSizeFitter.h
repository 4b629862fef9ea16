#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <span>

namespace engine {

// Whether a fitter leaves an axis alone or sizes it to the content's preferred size.
enum class FitMode { Unconstrained, PreferredSize };
std::span<const EnumEntry> EnumNames(FitMode);

// Sizes its object's rectangle to what its content asks for (a layout group's children, a
// text), on each axis it is set to; the layout pass runs it children first.
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
