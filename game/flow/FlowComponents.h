#pragma once

namespace game {

// Makes the level loop's components available to templates: the root object, the game cycle
// and its session, the level kinds and the cameras.
void RegisterFlowComponents();

} // namespace game
