#pragma once

#include "tests/game/weapons/BreakablesWorld.h"

#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "game/config/records/ConfLootSpawn.h"
#include "game/finish/Earnings.h"
#include "game/finish/LootComponents.h"

#include <string>
#include <vector>

namespace game::testing {

struct LootRecord {
    std::string strid;
    int amount = 0;
    int itemsCount = 0;
    std::vector<std::string> templates;
};

// The breakables' world with the coins, keys and loot known, and a bundle holding the loot
// records the game's templates name (the chest's and the wall's) beside the units'.
class LootWorld : public BreakablesWorld {
protected:
    LootWorld() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterPathComponents();
            RegisterLootComponents();
        }
        SetLoot(
            {{"@loot_chest", 10, 10, {"Loot/LootCoin"}}, {"@loot_wall", 5, 6, {"Loot/LootCoin"}}});
    }

    // The unit records of the units' world and these loot records.
    void SetLoot(const std::vector<LootRecord>& loot) {
        SetRecords(
            {{"@unit_player", 10.0f}, {"@unit_rifleman", 3.0f}}, [&loot](BundleBuilder& builder) {
                for (const LootRecord& record : loot) {
                    ConfLootSpawn spawn;
                    spawn.strid = record.strid;
                    spawn.amount = record.amount;
                    spawn.itemsCount = record.itemsCount;
                    for (const std::string& path : record.templates) {
                        ConfLootItem item;
                        item.templatePath = path;
                        spawn.templates.push_back(item);
                    }
                    builder.AddRecord(Configs::ID(record.strid), record.strid,
                                      spawn.recordType().classId,
                                      BundleBuilder::EncodeRecord(spawn), ConfFormat::FMT_BIN);
                }
            });
    }

    Earnings& earnings() { return Earnings::Of(world); }
};

} // namespace game::testing
