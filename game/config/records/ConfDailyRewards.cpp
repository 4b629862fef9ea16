#include "game/config/records/ConfDailyRewards.h"

#include <memory>

namespace game {

// The ConfDailyRewards record type, made by the record factory.
const RecordType& ConfDailyRewards::StaticType() {
    static const RecordType type{
        "ConfDailyRewards", 161331738, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfDailyRewards>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfDailyRewards>(); }};
    return type;
}

} // namespace game
