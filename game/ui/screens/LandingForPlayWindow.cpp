/*
 * Pulses the hint text while the window is shown. OnShowed starts an endless routine, and OnHided
 * stops it and restores the scale.
 */
#include "game/ui/screens/LandingForPlayWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/util/Tween.h"

namespace game {

void LandingForPlayWindow::Reflect(engine::Reflector& r) {
    r.Field("textContainer", _textContainer);
    r.Field("maxTransformScale", _maxTransformScale);
    r.Field("scaleTime", _scaleTime);
    r.Field("delayAroundScaling", _delayAroundScaling);
    r.Field("unScaleTime", _unScaleTime);
}

void LandingForPlayWindow::OnShowed() {
    // Without this, a repeated show would leave two pulses writing the same scale.
    StopAllRoutines();
    StartRoutine(Pulse());
}

void LandingForPlayWindow::OnHided() {
    StopAllRoutines();
    if (engine::Transform* text = _textContainer.get()) {
        // The pulse can be stopped at any size, so the text is put back to 1.
        text->SetLocalScale(glm::vec3(1.0f));
    }
}

// Grows, holds, shrinks, holds, for as long as the window is up (the routine stops with it).
engine::Routine LandingForPlayWindow::Pulse() {
    engine::Ref<engine::Transform> text(_textContainer.get());
    const float peak = _maxTransformScale;
    // Makes the per-step function for one tween: from 1 to 1.12, t = 0.5 gives 1.06. The captured
    // Ref skips the write once the text is gone.
    const auto scaleTo = [text](float from, float to) {
        return [text, from, to](float t) {
            if (text) {
                text->SetLocalScale(glm::vec3(from + (to - from) * t));
            }
        };
    };
    // With the default times one round lasts 0.35 + 0.1 + 0.35 + 0.1 = 0.9 s.
    while (true) {
        co_await Tween::Animate(_scaleTime, scaleTo(1.0f, peak));
        if (_delayAroundScaling > 0.0f) {
            co_await engine::Seconds{_delayAroundScaling};
        }
        co_await Tween::Animate(_unScaleTime, scaleTo(peak, 1.0f));
        if (_delayAroundScaling > 0.0f) {
            co_await engine::Seconds{_delayAroundScaling};
        }
    }
}

} // namespace game
