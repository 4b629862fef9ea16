#include "game/config/records/ConfConversionItem.h"

#include <memory>

namespace game {

// The ConfConversionItem record type, made by the record factory.
const RecordType& ConfConversionItem::StaticType() {
    static const RecordType type{
        "ConfConversionItem", 209226995, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfConversionItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfConversionItem>(); }};
    return type;
}

} // namespace game
