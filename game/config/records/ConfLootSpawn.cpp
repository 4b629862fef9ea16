#include "game/config/records/ConfLootSpawn.h"

#include <memory>

namespace game {

// The ConfLootSpawn record type, made by the record factory.
const RecordType& ConfLootSpawn::StaticType() {
    static const RecordType type{
        "ConfLootSpawn", 6530998, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfLootSpawn>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfLootSpawn>(); }};
    return type;
}

} // namespace game
