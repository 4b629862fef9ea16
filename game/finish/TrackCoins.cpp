/*
 * Makes one child object and has the spawners in this object's tree lay their coins under it,
 * once.
 */
#include "game/finish/TrackCoins.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/finish/CoinsCurveSpawner.h"
#include "game/finish/Earnings.h"

namespace game {

void TrackCoins::Start() {
    if (_holder) {
        return;
    }
    engine::GameObject* holder = world().CreateObject(HOLDER_NAME, &gameObject());
    _holder = engine::Ref<engine::GameObject>(holder);
    // The callback captures the world and not this component, so a later pickup does not depend on
    // the component.
    engine::World* owner = &world();
    _laid = int(CoinsCurveSpawner::SpawnAll(gameObject(), *holder, [owner](int amount) {
                    Earnings::Of(*owner).AddCoins(amount);
                }).size());
}

} // namespace game
