#include "game/movement/MovementComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/movement/CallbackTrigger.h"
#include "game/movement/NitroEffect.h"
#include "game/movement/PlayerMovement.h"

namespace game {

// The jump and fall triggers, trampolines and the nitro pickup join here when they come.
void RegisterMovementComponents() {
    engine::RegisterComponent<PlayerMovement>("PlayerMovement");
    engine::RegisterComponent<NitroEffect>("NitroEffect");
    engine::RegisterComponent<CallbackTrigger>("CallbackTrigger");
}

} // namespace game
