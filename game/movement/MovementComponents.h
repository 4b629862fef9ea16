#pragma once

namespace game {

// Makes the movement's components known to templates: "PlayerMovement", "NitroEffect",
// "CallbackTrigger". Called once at start, before any asset is read.
void RegisterMovementComponents();

} // namespace game
