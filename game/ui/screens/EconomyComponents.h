#pragma once

namespace game {

// Registers what coins buy on the screens: the upgrade buttons, the chests and the key counter,
// the shop, the daily and offline windows.
void RegisterEconomyComponents();

} // namespace game
