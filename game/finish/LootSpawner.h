#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace game {

class ConfLootSpawn;

// Throws a broken object's or an opened chest's loot: each SpawnLoot credits the record's
// `amount` of coins to the session at once, then throws `itemsCount` loot pieces (templates
// picked at random from the record's list) out of the spawner, `coinsCountInPart` at a time,
// `delayAroundSpawn` seconds apart. The pieces only show the coins flying into the agent; they
// credit nothing. A record with no templates spawns and credits nothing.
class LootSpawner : public engine::Component {
public:
    LootSpawner() = default;
    LootSpawner(const LootSpawner& other); // the designer settings; the record is looked up anew

    void SpawnLoot();

    // The record, looked up in the game's bundle by its path; null (with one error line) when
    // the bundle has none.
    const ConfLootSpawn* conf();
    int spawnCount() const { return _spawnCount; }     // SpawnLoot calls that threw loot
    int piecesThrown() const { return _piecesThrown; } // loot pieces made so far

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Spawn(std::shared_ptr<const ConfLootSpawn> conf);
    void Throw(const ConfLootSpawn& conf);

    std::string _confPath;
    int _coinsCountInPart = 1;
    float _delayAroundSpawn = 0.07f;
    std::shared_ptr<const ConfLootSpawn> _conf;
    bool _lookedUp = false;
    int _spawnCount = 0;
    int _piecesThrown = 0;
};

} // namespace game
