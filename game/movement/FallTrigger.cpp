/*
 * Starts the fall of a unit that enters the volume and counts it.
 */
#include "game/movement/FallTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/movement/PlayerMovement.h"

namespace game {

void FallTrigger::OnTriggerEnter(engine::Collider& other) {
    auto* movement = other.gameObject().GetComponent<PlayerMovement>();
    // Skipping a unit already falling keeps a second entry from restarting its fall or counting it
    // twice.
    if (!movement || movement->isFalling() || !movement->CanBeCarried()) {
        return;
    }
    movement->Fall();
    ++_falls;
}

} // namespace game
