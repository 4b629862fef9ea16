#include "game/config/records/ConfStatistics.h"

#include <memory>

namespace game {

// The ConfStatistics record type, made by the record factory.
const RecordType& ConfStatistics::StaticType() {
    static const RecordType type{
        "ConfStatistics", 48670575, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfStatistics>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfStatistics>(); }};
    return type;
}

} // namespace game
