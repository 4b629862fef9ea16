#include "game/config/records/ConfDailyRewardItem.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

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

// Synchronises the fields in the order of the record's array.
void ConfDailyRewardItem::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, items, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, value, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfDailyRewardItem::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfDailyRewardItem::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, items) && QuickField(in, value);
}

// Empties every field; nested records are reset in place.
void ConfDailyRewardItem::reset() {
    ConfBase::reset();
    Meta::ClearList(items);
    value = 0.0f;
}

// Walks the fields by name in the order of the record's array.
void ConfDailyRewardItem::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitInt32List("items", items);
    visitor.VisitFloat("value", value);
}

} // namespace game
