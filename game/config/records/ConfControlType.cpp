#include "game/config/records/ConfControlType.h"

#include <memory>

namespace game {

// The ConfControlType record type, made by the record factory.
const RecordType& ConfControlType::StaticType() {
    static const RecordType type{
        "ConfControlType", 94638783, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfControlType>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfControlType>(); }};
    return type;
}

} // namespace game
