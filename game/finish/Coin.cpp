/*
 * Collects a coin in one of two ways: a unit enters its trigger, or the coin is sent flying to the
 * counter. Both must first win TryCollect, so the way that comes first shuts out the other. The
 * trigger path raises OnCollect at once, while the hop is still to play; the flight raises it on
 * arrival. Either way the object is destroyed at the end.
 */
#include "game/finish/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/finish/CounterPoints.h"
#include "game/units/PlaySound.h"
#include "game/units/Unit.h"
#include "game/util/Tween.h"

#include <cmath>

namespace game {

Coin::Coin(const Coin& other)
    : Pickup(other), _amount(other._amount), _jumpCurve(other._jumpCurve),
      _pickUpVFX(other._pickUpVFX) {}

void Coin::Reflect(engine::Reflector& r) {
    Pickup::Reflect(r);
    r.Field("amount", _amount);
    r.Field("jumpCurve", _jumpCurve);
    r.Field("pickUpVFX", _pickUpVFX);
}

void Coin::OnTriggerEnter(engine::Collider& other) {
    // The unit is tested first, so that other colliders do not use up the coin's one collection.
    if (other.gameObject().GetComponent<Unit>() == nullptr || !TryCollect()) {
        return;
    }
    PlaySound(SOUND);
    StartRoutine(Hop());
    PlayEffectHere(_pickUpVFX.get());
    OnCollect.Invoke(_amount);
}

engine::Routine Coin::Hop() {
    const glm::vec3 from = transform().position();
    // The height is set from the start point, while the turn adds up frame by frame. With the
    // default curve the coin is 2.5 m up at t = 0.5 and ends at 0.6 * 2.5 = 1.5 m.
    co_await Tween::Animate(HOP_TIME, [this, from](float t) {
        transform().SetPosition(from + glm::vec3(0.0f, HOP_HEIGHT * _jumpCurve.Evaluate(t), 0.0f));
        transform().Rotate({0.0f, 0.0f, 1.0f}, HOP_TURN * engine::Time::deltaTime());
    });
    engine::Destroy(gameObject());
}

void Coin::MoveToCounter(bool overUI) {
    if (!TryCollect()) {
        return;
    }
    float depth = DepthFromStart();
    if (overUI) {
        // Without a main camera the depth from the start is kept.
        if (const engine::Camera* camera = engine::Camera::main()) {
            depth = camera->transform().InverseTransformPoint(transform().position()).z;
        }
    }
    FlyToCounter(CounterPoints::COINS_WINDOW, depth, [this] {
        PlaySound(SOUND);
        OnCollect.Invoke(_amount);
        engine::Destroy(gameObject());
    });
}

} // namespace game
