/*
 * Takes the one-time claim and the flight from Pickup, and leaves the payment to the callback run
 * on arrival.
 */
#include "game/finish/Key.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/finish/CounterPoints.h"
#include "game/finish/Earnings.h"
#include "game/units/PlaySound.h"
#include "game/units/Unit.h"

namespace game {

void Key::Reflect(engine::Reflector& r) {
    Pickup::Reflect(r);
    r.Field("vfx", _vfx);
}

void Key::OnTriggerEnter(engine::Collider& other) {
    // The unit is tested first, so that a touch by anything else does not use up the claim.
    if (other.gameObject().GetComponent<Unit>() == nullptr || !TryCollect()) {
        return;
    }
    PlaySound(SOUND);
    PlayEffectHere(_vfx.get());
    CounterPoints::Show(CounterPoints::KEYS_WINDOW);
    FlyToCounter(CounterPoints::KEYS_WINDOW, DepthFromStart(), [this] {
        Earnings::Of(world()).AddKeys(1);
        CounterPoints::Refresh(CounterPoints::KEYS_WINDOW);
        // Destroyed last, as the lines above still need this object's world.
        engine::Destroy(gameObject());
    });
}

} // namespace game
