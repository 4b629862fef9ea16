#include "game/config/records/ConfDailyRewardItem.h"

#include <memory>

namespace game {

// The ConfDailyRewardItem record type, made by the record factory.
const RecordType& ConfDailyRewardItem::StaticType() {
    static const RecordType type{
        "ConfDailyRewardItem", 159583256, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfDailyRewardItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfDailyRewardItem>(); }};
    return type;
}

} // namespace game
