/*
 * Ties the movement component classes to the names by which templates refer to them.
 */
#include "game/movement/MovementComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/movement/CallbackTrigger.h"
#include "game/movement/FallTrigger.h"
#include "game/movement/JumpTrigger.h"
#include "game/movement/NitroEffect.h"
#include "game/movement/Player.h"
#include "game/movement/PlayerEffects.h"
#include "game/movement/PlayerMovement.h"
#include "game/movement/Trampoline.h"

namespace game {

// A new component needs a line here before templates can name it. The strings are keys used by
// asset data, so renaming one means changing those templates too; JumpTrajectory is absent because
// it is plain data inside its trampoline.
void RegisterMovementComponents() {
    engine::RegisterComponent<PlayerMovement>("PlayerMovement");
    engine::RegisterComponent<NitroEffect>("NitroEffect");
    engine::RegisterComponent<JumpTrigger>("JumpTrigger");
    engine::RegisterComponent<Trampoline>("Trampoline");
    engine::RegisterComponent<FallTrigger>("FallTrigger");
    engine::RegisterComponent<Player>("Player");
    engine::RegisterComponent<PlayerEffects>("PlayerEffects");
    engine::RegisterComponent<CallbackTrigger>("CallbackTrigger");
}

} // namespace game
