/*
 * Keeps one clamped share and pushes it to an image and a text, either of which may be absent.
 * Awake sends the stored value through SetFilling too, so a reflected value is clamped and drawn.
 */
#include "game/ui/screens/ProgressBarWithPercent.h"

#include "engine/core/Reflect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void ProgressBarWithPercent::Reflect(engine::Reflector& r) {
    r.Field("filling", _filling);
    r.Field("fillingImage", _fillingImage);
    r.Field("percentText", _percentText);
}

void ProgressBarWithPercent::SetFilling(float filling) {
    // NaN is caught first because std::clamp would let it through, and std::lround has no defined
    // result for it.
    _filling = std::isnan(filling) ? 0.0f : std::clamp(filling, 0.0f, 1.0f);
    if (engine::Image* image = _fillingImage.get()) {
        image->SetFillAmount(_filling);
    }
    if (engine::Text* text = _percentText.get()) {
        text->SetText(std::to_string(int(std::lround(_filling * 100.0f))) + "%");
    }
}

} // namespace game
