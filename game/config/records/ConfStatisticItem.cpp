#include "game/config/records/ConfStatisticItem.h"

#include <memory>

namespace game {

// The ConfStatisticItem record type, made by the record factory.
const RecordType& ConfStatisticItem::StaticType() {
    static const RecordType type{
        "ConfStatisticItem", 50488016, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfStatisticItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfStatisticItem>(); }};
    return type;
}

} // namespace game
