#include "game/ui/screens/CoinsCounterWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/persistence/Save.h"
#include "game/ui/screens/CoinCamera.h"
#include "game/util/Log.h"
#include "game/util/Tween.h"

#include <cmath>
#include <exception>
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace game {

CoinsCounterWindow::CoinsCounterWindow(const CoinsCounterWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _coinCameraTemplate(other._coinCameraTemplate),
      _coinsText(other._coinsText), _counter(other._counter) {}

void CoinsCounterWindow::Reflect(engine::Reflector& r) {
    r.Field("coinCameraTemplate", _coinCameraTemplate);
    r.Field("coinsText", _coinsText);
    r.Field("counter", _counter);
}

int CoinsCounterWindow::SavedCoins() {
    const Save* save = Save::Active();
    return save ? int(save->Coins()) : 0;
}

void CoinsCounterWindow::OnInit() {
    if (const engine::Text* text = _coinsText.get()) {
        _baseFontSize = text->fontSize();
    }
    ShowNumber(SavedCoins());
    _gameCamera = engine::Camera::Main(world());
}

// The coin's camera is made for the time the counter is up, far from the track, and its picture
// goes into the counter under a name of this counter's own.
void CoinsCounterWindow::OnShowed() {
    ShowNumber(SavedCoins());
    if (_coinCamera || !_coinCameraTemplate) {
        return;
    }
    engine::GameObject* object = nullptr;
    try {
        object = engine::Assets::Instantiate(*_coinCameraTemplate, nullptr, CAMERA_PLACE,
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } catch (const std::exception& e) {
        Log::Error(std::string("CoinsCounterWindow: the coin camera was not built: ") + e.what());
        return;
    }
    CoinCamera* coin = object->GetComponent<CoinCamera>();
    if (!coin) {
        Log::Error("CoinsCounterWindow: the coin camera template has no CoinCamera");
        engine::Destroy(object);
        return;
    }
    _coinCamera = engine::Ref<CoinCamera>(coin);
    if (engine::Camera* camera = coin->camera()) {
        const std::shared_ptr<engine::RenderTexture>& own = camera->targetTexture();
        const int width = own ? own->width() : 128;
        const int height = own ? own->height() : 128;
        camera->SetTargetTexture(engine::RenderTexture::Create(VIEW_TEXTURE, width, height));
        if (engine::RawImage* counter = _counter.get()) {
            counter->SetTexture(VIEW_TEXTURE);
        }
    }
}

void CoinsCounterWindow::OnHided() {
    if (CoinCamera* coin = _coinCamera.get()) {
        engine::Destroy(&coin->gameObject());
    }
    _coinCamera = {};
    // The routines stopped with the object: the number stands at the save's coins, unswollen.
    _counting = false;
    EndPulse();
    ShowNumber(SavedCoins());
}

void CoinsCounterWindow::ShowNumber(int coins) {
    _shown = coins;
    if (engine::Text* text = _coinsText.get()) {
        text->SetText(std::to_string(coins));
    }
}

void CoinsCounterWindow::UpdateCoinCounter() {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    if (_counting) {
        StopRoutine(_countRoutine);
    }
    _counting = true;
    _countRoutine = StartRoutine(CountUp(_shown, SavedCoins()));
    if (!_pulsing) {
        _pulsing = true;
        _pulseRoutine = StartRoutine(Pulse());
    }
}

// Each step shows the number reached, truncated, and asks the coin to turn; the coin drops
// requests while it turns, so it turns once for a quick count.
engine::Routine CoinsCounterWindow::CountUp(int from, int to) {
    co_await Tween::Animate(COUNT_TIME, [this, from, to](float t) {
        ShowNumber(from + int(std::trunc(float(to - from) * t)));
        if (CoinCamera* coin = _coinCamera.get()) {
            coin->RotateCoin();
        }
    });
    _counting = false;
}

// The number grows by a point a step late in the first half and shrinks back in the second; it
// always ends at its own size, however the frames fell.
engine::Routine CoinsCounterWindow::Pulse() {
    engine::Text* text = _coinsText.get();
    if (!text) {
        _pulsing = false;
        co_return;
    }
    co_await Tween::Animate(PULSE_HALF, [this](float t) {
        if (engine::Text* grown = _coinsText.get()) {
            grown->SetFontSize(grown->fontSize() + int(t * PULSE_GROWTH));
        }
    });
    co_await Tween::Animate(PULSE_HALF, [this](float t) {
        if (engine::Text* shrunk = _coinsText.get()) {
            shrunk->SetFontSize(
                std::max(_baseFontSize, shrunk->fontSize() - int(t * PULSE_GROWTH)));
        }
    });
    EndPulse();
}

void CoinsCounterWindow::EndPulse() {
    _pulsing = false;
    if (engine::Text* text = _coinsText.get(); text && _baseFontSize > 0) {
        text->SetFontSize(_baseFontSize);
    }
}

glm::vec3 CoinsCounterWindow::GetCounterPosition() const {
    const engine::RawImage* counter = _counter.get();
    return counter ? counter->transform().position() : transform().position();
}

glm::vec3 CoinsCounterWindow::GetCounterViewportPosition() const {
    const engine::RawImage* counter = _counter.get();
    const engine::Camera* camera = _gameCamera.get();
    if (!counter || !camera) {
        return glm::vec3(0.0f);
    }
    const glm::vec2 screen = counter->rectTransform().WorldToScreenPoint(GetCounterPosition());
    return camera->ScreenToViewportPoint(glm::vec3(screen, 0.0f));
}

} // namespace game
