#pragma once

namespace game {

// Makes the duel scene's director available to templates.
void RegisterDuelComponents();

} // namespace game
