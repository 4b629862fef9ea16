/*
 * Turns a time within a burst into one shape's scale, position and alpha. Pose works out how far
 * the part has come and eases it, and Show writes the result relative to the captured rest
 * position and alpha. The look depends on the given seconds alone, not on the pose before.
 */
#include "game/ui/screens/ShapeBurstPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

bool ShapeBurstPart::Pose(float seconds) {
    // Read once, before the first Show: Show overwrites both values, so reading them again would
    // add travel to an already moved position and fade an already faded colour.
    if (!_captured) {
        if (const auto* rect = GetComponent<engine::RectTransform>()) {
            _rest = rect->anchoredPosition();
        }
        if (const auto* graphic = GetComponent<engine::Graphic>()) {
            _alpha = graphic->color().a;
        }
        _captured = true;
    }
    // With delay 0.1 and duration 0.3, 0.25 s gives t = 0.5, eased to 0.75, so a scale from 0.6 to
    // 1.4 stands at 1.2. A duration of zero or less skips the division and goes straight from
    // waiting to ended.
    const float t =
        duration > 0.0f ? (seconds - delay) / duration : (seconds < delay ? -1.0f : 1.0f);
    if (t < 0.0f || t >= 1.0f) {
        Show(toScale, travel, 0.0f);
        // A part still waiting for its delay is hidden but reports true, otherwise the burst would
        // stop before a late part had begun.
        return t < 0.0f;
    }
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    Show(fromScale + (toScale - fromScale) * eased, travel * eased,
         fromAlpha + (toAlpha - fromAlpha) * eased);
    return true;
}

void ShapeBurstPart::Show(float scale, glm::vec2 offset, float alpha) {
    transform().SetLocalScale(glm::vec3(std::max(scale, 0.0f)));
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(_rest + offset);
    }
    if (auto* graphic = GetComponent<engine::Graphic>()) {
        engine::Color color = graphic->color();
        color.a = _alpha * std::clamp(alpha, 0.0f, 1.0f);
        graphic->SetColor(color);
    }
}

void ShapeBurstPart::Reflect(engine::Reflector& r) {
    r.Field("fromScale", fromScale);
    r.Field("toScale", toScale);
    r.Field("travel", travel);
    r.Field("fromAlpha", fromAlpha);
    r.Field("toAlpha", toAlpha);
    r.Field("delay", delay);
    r.Field("duration", duration);
}

} // namespace game
