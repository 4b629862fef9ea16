/*
 * Ties the loot component classes to the names they are registered under.
 */
#include "game/finish/LootComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/finish/Coin.h"
#include "game/finish/CoinsCurveSpawner.h"
#include "game/finish/Key.h"
#include "game/finish/LootChest.h"
#include "game/finish/LootCoin.h"
#include "game/finish/LootHandler.h"
#include "game/finish/LootSpawner.h"
#include "game/finish/TrackCoins.h"

namespace game {

void RegisterLootComponents() {
    // The names are plain strings that the compiler does not check against the classes: renaming a
    // class leaves its registered name as it was, and a new component of this group needs a line
    // of its own here.
    engine::RegisterComponent<Coin>("Coin");
    engine::RegisterComponent<CoinsCurveSpawner>("CoinsCurveSpawner");
    engine::RegisterComponent<Key>("Key");
    engine::RegisterComponent<LootSpawner>("LootSpawner");
    engine::RegisterComponent<LootChest>("LootChest");
    engine::RegisterComponent<LootHandler>("LootHandler");
    engine::RegisterComponent<LootCoin>("LootCoin");
    engine::RegisterComponent<TrackCoins>("TrackCoins");
}

} // namespace game
