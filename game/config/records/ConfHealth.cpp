#include "game/config/records/ConfHealth.h"

#include <memory>

namespace game {

// The ConfHealth record type, made by the record factory.
const RecordType& ConfHealth::StaticType() {
    static const RecordType type{
        "ConfHealth", 7263856, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfHealth>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfHealth>(); }};
    return type;
}

} // namespace game
