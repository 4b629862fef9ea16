#include "game/config/records/ConfLootItem.h"

#include <memory>

namespace game {

// The ConfLootItem record type, made by the record factory.
const RecordType& ConfLootItem::StaticType() {
    static const RecordType type{
        "ConfLootItem", 117590126, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfLootItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfLootItem>(); }};
    return type;
}

} // namespace game
