/*
 * Shows the key count and a spinning key, and animates both when a key arrives. Showing the window
 * instantiates a separate stage whose camera renders into a texture, and hiding it destroys that
 * stage. UpdateValue refreshes the text, turns the key on the stage and starts Swell, with
 * _scaling keeping a second swell from starting over a running one.
 */
#include "game/ui/screens/KeyCounterWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/persistence/Save.h"
#include "game/ui/screens/KeyCamera.h"
#include "game/util/Log.h"

#include <algorithm>

namespace game {

namespace {
// Far from every level, so that no other camera sees the key.
const glm::vec3 KEY_STAGE(-1200.0f, 0.0f, 0.0f);
} // namespace

// Leaves out _scaling, _keyCamera and _gameCamera, so a copy starts without a stage; sharing it
// would let one window's OnHided destroy the other's key.
KeyCounterWindow::KeyCounterWindow(const KeyCounterWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _keyCameraTemplate(other._keyCameraTemplate),
      _coinsCount(other._coinsCount), _coinCounter(other._coinCounter),
      _coinsCounterContainer(other._coinsCounterContainer),
      _maxFontObjectScale(other._maxFontObjectScale), _scaleCurve(other._scaleCurve),
      _unscaleCurve(other._unscaleCurve), _maxCount(other._maxCount) {}

void KeyCounterWindow::Reflect(engine::Reflector& r) {
    r.Field("keyCameraTemplate", _keyCameraTemplate);
    r.Field("coinsCount", _coinsCount);
    r.Field("coinCounter", _coinCounter);
    r.Field("coinsCounterContainer", _coinsCounterContainer);
    r.Field("maxFontObjectScale", _maxFontObjectScale);
    r.Field("scaleCurve", _scaleCurve);
    r.Field("unscaleCurve", _unscaleCurve);
    r.Field("maxCount", _maxCount);
}

// One function shared by all windows, returned by reference so that it can be assigned; while it
// is empty, HeldKeys counts no earned keys.
std::function<int()>& KeyCounterWindow::SessionKeys() {
    static std::function<int()> keys;
    return keys;
}

int KeyCounterWindow::HeldKeys() const {
    const Save* save = Save::Active();
    const int saved = save ? int(save->Keys()) : 0;
    const int earned = SessionKeys() ? SessionKeys()() : 0;
    // With 2 saved, 2 earned and a maximum of 3, the result is 3.
    return std::clamp(saved + earned, 0, _maxCount);
}

void KeyCounterWindow::OnInit() {
    _gameCamera = engine::Ref<engine::Camera>(engine::Camera::Main(world()));
}

void KeyCounterWindow::OnShowed() {
    // A stage that is still alive is reused, so showing twice does not create a second one.
    if (!_keyCamera && _keyCameraTemplate) {
        try {
            _keyCamera = engine::Ref<engine::GameObject>(engine::Assets::Instantiate(
                *_keyCameraTemplate, nullptr, KEY_STAGE, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        } catch (const std::exception& e) {
            // A failed stage costs only the picture: the window still goes on to show its text.
            Log::Error(std::string("KeyCounterWindow: the key camera: ") + e.what());
        }
    }
    if (engine::GameObject* stage = _keyCamera.get()) {
        const engine::Camera* camera = stage->GetComponentInChildren<engine::Camera>();
        if (engine::RawImage* image = _coinCounter.get();
            image && camera && camera->targetTexture()) {
            image->SetTexture(camera->targetTexture()->name());
        }
    }
    SetText();
}

void KeyCounterWindow::OnHided() {
    if (engine::GameObject* stage = _keyCamera.get()) {
        engine::Destroy(stage);
    }
    _keyCamera = {};
    _scaling = false;
}

void KeyCounterWindow::SetText() {
    if (engine::Text* text = _coinsCount.get()) {
        text->SetText(std::to_string(HeldKeys()) + "/" + std::to_string(_maxCount));
    }
}

void KeyCounterWindow::UpdateValue() {
    SetText();
    if (engine::GameObject* stage = _keyCamera.get()) {
        if (KeyCamera* key = stage->GetComponentInChildren<KeyCamera>()) {
            key->RotateKey();
        }
    }
    if (!_scaling && isActiveAndEnabled()) {
        // Set before the routine starts, because Swell clears it and that must come last.
        _scaling = true;
        StartRoutine(Swell());
    }
}

engine::Routine KeyCounterWindow::Swell() {
    engine::RectTransform* container = _coinsCounterContainer.get();
    // Half 0 grows from 1 to the maximum scale, half 1 shrinks back. At 1.3 with an empty curve,
    // which means linear, the middle of either half gives 1.15.
    for (int half = 0; half < 2 && container; ++half) {
        const engine::AnimationCurve& curve = half == 0 ? _scaleCurve : _unscaleCurve;
        for (float t = 0.0f; t < SCALE_TIME; t += engine::Time::deltaTime()) {
            const float k = curve.keys().empty() ? t / SCALE_TIME : curve.Evaluate(t / SCALE_TIME);
            const float s = half == 0 ? 1.0f + (_maxFontObjectScale - 1.0f) * k
                                      : _maxFontObjectScale + (1.0f - _maxFontObjectScale) * k;
            container->transform().SetLocalScale(glm::vec3(s, s, 1.0f));
            co_await engine::NextFrame{};
            // Fetched again after each wait, since the container may have been destroyed during
            // the frame.
            container = _coinsCounterContainer.get();
            if (!container) {
                co_return;
            }
        }
    }
    if (container) {
        // The loops stop before t / SCALE_TIME reaches 1, so the exact resting scale is set here.
        container->transform().SetLocalScale(glm::vec3(1.0f));
    }
    _scaling = false;
}

glm::vec2 KeyCounterWindow::GetCounterViewportPosition() const {
    const engine::RectTransform* counter = _coinsCounterContainer.get();
    const engine::Camera* camera = _gameCamera.get();
    if (!counter || !camera) {
        // Without a counter or camera, a point near the far end of both axes stands in, so callers
        // still get a usable target.
        return {0.9f, 0.9f};
    }
    const auto corners = counter->GetWorldCorners();
    const glm::vec2 screen = counter->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    const glm::vec3 viewport = camera->ScreenToViewportPoint(glm::vec3(screen, 0.0f));
    return {viewport.x, viewport.y};
}

} // namespace game
