#include "game/config/records/ConfDailyRewards.h"

#include "game/config/records/QuickFields.h"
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

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfDailyRewards::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfDailyRewards::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, items);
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
