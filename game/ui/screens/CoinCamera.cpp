#include "game/ui/screens/CoinCamera.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// Quadratic ease in and out: slow off the mark, slow into place.
float EaseInOut(float x) {
    x = glm::clamp(x, 0.0f, 1.0f);
    return x < 0.5f ? 2.0f * x * x : 1.0f - 2.0f * (1.0f - x) * (1.0f - x);
}

glm::quat AboutForward(float degrees) {
    return glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, degrees)));
}

} // namespace

void CoinCamera::Reflect(engine::Reflector& r) {
    r.Field("view", _view);
    r.Field("camera", _camera);
}

void CoinCamera::RotateCoin() {
    Turn(COIN_TURN_DEGREES, COIN_TURN_TIME);
}

void CoinCamera::RotateKey() {
    Turn(KEY_TURN_DEGREES, KEY_TURN_TIME);
}

void CoinCamera::ScaleCoin() {
    if (_scaling || !_view || !gameObject().activeInHierarchy()) {
        return;
    }
    _scaling = true;
    StartRoutine(Pulse(PULSE_TIME));
}

void CoinCamera::Turn(float degrees, float time) {
    if (_rotating || _scaling || !_view || !gameObject().activeInHierarchy()) {
        return;
    }
    _rotating = true;
    _scaling = true;
    StartRoutine(Rotate(degrees, time));
    StartRoutine(Pulse(PULSE_TIME));
}

void CoinCamera::Awake() {
    if (const engine::Transform* view = _view.get()) {
        _restScale = view->localScale();
        _restRotation = view->localRotation();
    }
}

// Routines stop with the object; the coin is put back as it rests, so that a turn or a swell cut
// short never leaves it tilted or grown for the next one to start from.
void CoinCamera::OnDisable() {
    if (engine::Transform* view = _view.get(); view && (_rotating || _scaling)) {
        view->SetLocalRotation(_restRotation);
        view->SetLocalScale(_restScale);
    }
    _rotating = false;
    _scaling = false;
}

engine::Routine CoinCamera::Rotate(float degrees, float time) {
    float elapsed = 0.0f;
    while (elapsed < time) {
        if (engine::Transform* view = _view.get()) {
            view->SetLocalRotation(_restRotation *
                                   AboutForward(degrees * EaseInOut(elapsed / time)));
        }
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // A half turn of a coin looks the same as none, so it rests where it began for the next.
    if (engine::Transform* view = _view.get()) {
        view->SetLocalRotation(_restRotation * AboutForward(degrees));
        view->SetLocalRotation(_restRotation);
    }
    _rotating = false;
}

engine::Routine CoinCamera::Pulse(float time) {
    const glm::vec3 rest = _restScale;
    const float third = time / 3.0f;
    float elapsed = 0.0f;
    while (elapsed < third) {
        if (_view) {
            _view->SetLocalScale(rest * (1.0f + (PULSE_SCALE - 1.0f) * EaseInOut(elapsed / third)));
        }
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (_view) {
        _view->SetLocalScale(rest * PULSE_SCALE);
    }
    co_await engine::Seconds{third};
    elapsed = 0.0f;
    while (elapsed < third) {
        if (_view) {
            _view->SetLocalScale(rest *
                                 (PULSE_SCALE - (PULSE_SCALE - 1.0f) * EaseInOut(elapsed / third)));
        }
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (_view) {
        _view->SetLocalScale(rest);
    }
    _scaling = false;
}

} // namespace game
