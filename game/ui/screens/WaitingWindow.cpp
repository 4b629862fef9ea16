/*
 * Fades a cover image and an icon together by writing one shared alpha to both on each tween step.
 * Either image may be missing, and is then skipped.
 */
#include "game/ui/screens/WaitingWindow.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/util/Tween.h"

namespace game {

namespace {

void SetAlpha(engine::Image* image, float alpha) {
    if (image) {
        engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

} // namespace

void WaitingWindow::Reflect(engine::Reflector& r) {
    r.Field("shadow", _shadow);
    r.Field("icon", _icon);
}

float WaitingWindow::alpha() const {
    const engine::Image* shadow = _shadow.get();
    return shadow ? shadow->color().a : 0.0f;
}

// The images are held by Ref: the session awaits the fade while the window may be closed.
engine::Routine WaitingWindow::FadeOut(float time, float alpha) {
    engine::Ref<engine::Image> shadow(_shadow.get());
    engine::Ref<engine::Image> icon(_icon.get());
    // The icon starts from the shadow's alpha too, whatever its own was; with no shadow the fade
    // starts at 0.
    const float from = shadow ? shadow->color().a : 0.0f;
    co_await Tween::Animate(time, [shadow, icon, from, alpha](float t) {
        // Linear blend: from 0.2 to 1, t = 0.5 gives 0.6.
        const float now = from + (alpha - from) * t;
        SetAlpha(shadow.get(), now);
        SetAlpha(icon.get(), now);
    });
    SetAlpha(shadow.get(), alpha);
    SetAlpha(icon.get(), alpha);
}

} // namespace game
