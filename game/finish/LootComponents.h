#pragma once

namespace game {

// Makes the coins, keys and loot available to templates.
void RegisterLootComponents();

} // namespace game
