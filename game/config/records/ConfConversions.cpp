#include "game/config/records/ConfConversions.h"

#include <memory>

namespace game {

// The ConfConversions record type, made by the record factory.
const RecordType& ConfConversions::StaticType() {
    static const RecordType type{
        "ConfConversions", 41931684, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfConversions>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfConversions>(); }};
    return type;
}

} // namespace game
