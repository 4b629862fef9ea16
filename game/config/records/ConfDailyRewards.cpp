#include "game/config/records/ConfDailyRewards.h"

#include "game/config/sync/Meta.h"

#include "game/config/records/RecordList.h"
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

// Synchronises the fields in the order of the record's array.
void ConfDailyRewards::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, items, MetaSyncFieldOpts::NONE);
}

// Empties every field; nested records are reset in place.
void ConfDailyRewards::reset() {
    ConfBase::reset();
    Meta::ClearList(items);
}

// Walks the fields by name in the order of the record's array.
void ConfDailyRewards::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    RecordListOf<ConfDailyRewardItem> itemsList(items);
    visitor.VisitRecordList("items", itemsList);
}

} // namespace game
