#pragma once

namespace game {

// Makes the movement's components known to templates: "PlayerMovement", "NitroEffect",
// "JumpTrigger", "Trampoline", "FallTrigger", "Player", "PlayerEffects", "CallbackTrigger". Called
// once at start, before any asset is read.
void RegisterMovementComponents();

} // namespace game
