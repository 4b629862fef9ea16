#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// Fades the shared dimming background in and out. A fade reversed halfway carries on from
// where the other one stood, so the dimming never jumps.
class BackgroundController : public engine::Component {
public:
    // Transparent, image off.
    void Init();
    // Fades in (again from transparent when no fade-out is running).
    void Show();
    // Fades out.
    void Hide();

    bool showInProgress() const { return _showInProgress; }
    bool hideInProgress() const { return _hideInProgress; }
    float currentProgress() const { return _currentProgress; } // of the running fade, 0..1
    engine::Image* backgroundImage() const { return _backgroundImage.get(); }

    // Designer values, settable for tests and tools.
    void SetTimes(float showTime, float hideTime) {
        _showTime = showTime;
        _hideTime = hideTime;
    }
    void SetCurves(engine::AnimationCurve show, engine::AnimationCurve hide) {
        _showCurve = std::move(show);
        _hideCurve = std::move(hide);
    }
    void SetMaxBackgroundAlpha(float alpha) { _maxBackgroundAlpha = alpha; }
    void SetBackgroundImage(engine::Image* image) { _backgroundImage.Set(image); }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { _backgroundImage.Remap(map); }

private:
    engine::Routine FadeIn(float startProgress);
    engine::Routine FadeOut(float startProgress);
    // One fade of the image's alpha from `from` to `to`, starting at `startProgress`.
    engine::Routine Toggle(float from, float to, float duration,
                           const engine::AnimationCurve& curve, float startProgress);
    void SetAlpha(float alpha);

    engine::ObjectRef<engine::Image> _backgroundImage;
    float _maxBackgroundAlpha = 0.7f;
    engine::AnimationCurve _showCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _hideCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _showTime = 0.2f;
    float _hideTime = 0.2f;

    // Run time.
    engine::RoutineHandle _showHandle;
    engine::RoutineHandle _hideHandle;
    bool _showInProgress = false;
    bool _hideInProgress = false;
    float _currentProgress = 0.0f;
};

} // namespace game
