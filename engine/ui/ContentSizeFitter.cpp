/*
 * Resizes an object's rectangle to its content's preferred size, on the axes set to PreferredSize.
 * Turning the fitter on or off marks the object's layout dirty, because either change can alter
 * the size it should have.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr EnumEntry FIT_NAMES[] = {{"Unconstrained", 0}, {"PreferredSize", 1}};

} // namespace

std::span<const EnumEntry> EnumNames(FitMode) {
    return FIT_NAMES;
}

void ContentSizeFitter::Fit() {
    RectTransform& rt = RectOf(gameObject());
    const glm::vec2 preferred = PreferredLayoutSize(rt);
    // Both axes use the size measured above, before either is changed. A difference within 1e-4
    // counts as rounding, so a settled rectangle is not set again.
    if (horizontalFit == FitMode::PreferredSize &&
        std::abs(rt.rect().width - preferred.x) > 1e-4f) {
        rt.SetSizeWithCurrentAnchors(0, preferred.x);
    }
    if (verticalFit == FitMode::PreferredSize && std::abs(rt.rect().height - preferred.y) > 1e-4f) {
        rt.SetSizeWithCurrentAnchors(1, preferred.y);
    }
}

void ContentSizeFitter::OnEnable() {
    MarkLayoutDirtyOf(gameObject());
}

void ContentSizeFitter::OnDisable() {
    MarkLayoutDirtyOf(gameObject());
}

void ContentSizeFitter::Reflect(Reflector& r) {
    r.Field("horizontalFit", horizontalFit);
    r.Field("verticalFit", verticalFit);
}

} // namespace engine
