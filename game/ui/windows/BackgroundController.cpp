#include "game/ui/windows/BackgroundController.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void BackgroundController::Init() {
    SetAlpha(0.0f);
    if (engine::Image* image = _backgroundImage.get()) {
        image->SetEnabled(false);
    }
}

// A running fade-in is left alone; a running fade-out is turned round where it stands.
void BackgroundController::Show() {
    if (_showInProgress) {
        return;
    }
    float start = 0.0f;
    if (_hideInProgress) {
        StopRoutine(_hideHandle);
        _hideInProgress = false;
        start = 1.0f - _currentProgress;
    }
    _showHandle = StartRoutine(FadeIn(start));
}

// The mirror image of Show. A background that is already hidden stays as it is: a fade-out
// of nothing would only make the next fade-in start from its far end and pop in at once.
void BackgroundController::Hide() {
    if (_hideInProgress) {
        return;
    }
    const engine::Image* image = _backgroundImage.get();
    if (!_showInProgress && image && !image->enabled()) {
        return;
    }
    float start = 0.0f;
    if (_showInProgress) {
        StopRoutine(_showHandle);
        _showInProgress = false;
        start = 1.0f - _currentProgress;
    }
    _hideHandle = StartRoutine(FadeOut(start));
}

engine::Routine BackgroundController::FadeIn(float startProgress) {
    _showInProgress = true;
    if (engine::Image* image = _backgroundImage.get()) {
        image->SetEnabled(true);
    }
    co_await Toggle(0.0f, _maxBackgroundAlpha, _showTime, _showCurve, startProgress);
    _showInProgress = false;
}

engine::Routine BackgroundController::FadeOut(float startProgress) {
    _hideInProgress = true;
    co_await Toggle(_maxBackgroundAlpha, 0.0f, _hideTime, _hideCurve, startProgress);
    if (engine::Image* image = _backgroundImage.get()) {
        image->SetEnabled(false);
    }
    _hideInProgress = false;
}

// Elapsed time starts at the start progress's share of the duration; the alpha follows the
// curve each frame and lands exactly on the end value.
engine::Routine BackgroundController::Toggle(float from, float to, float duration,
                                             const engine::AnimationCurve& curve,
                                             float startProgress) {
    float elapsed = startProgress * duration;
    _currentProgress = startProgress;
    while (elapsed < duration) {
        _currentProgress = elapsed / duration;
        SetAlpha(engine::Mathf::LerpUnclamped(from, to, curve.Evaluate(elapsed / duration)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    SetAlpha(to);
}

// Only the colour's alpha changes.
void BackgroundController::SetAlpha(float alpha) {
    if (engine::Image* image = _backgroundImage.get()) {
        engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

void BackgroundController::Reflect(engine::Reflector& r) {
    r.Field("backgroundImage", _backgroundImage);
    r.Field("maxBackgroundAlpha", _maxBackgroundAlpha);
    r.Field("showCurve", _showCurve);
    r.Field("hideCurve", _hideCurve);
    r.Field("showTime", _showTime);
    r.Field("hideTime", _hideTime);
}

} // namespace game
