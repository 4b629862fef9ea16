#include "game/config/records/ConfStatisticItem.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfStatisticItem record type, made by the record factory.
const RecordType& ConfStatisticItem::StaticType() {
    static const RecordType type{
        "ConfStatisticItem", 50488016, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfStatisticItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfStatisticItem>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfStatisticItem::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, name, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, checkpoints, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfStatisticItem::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfStatisticItem::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, name) && QuickField(in, checkpoints);
}

// Empties every field; nested records are reset in place.
void ConfStatisticItem::reset() {
    ConfBase::reset();
    name.clear();
    Meta::ClearList(checkpoints);
}

// Walks the fields by name in the order of the record's array.
void ConfStatisticItem::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitString("name", name);
    visitor.VisitInt32List("checkpoints", checkpoints);
}

} // namespace game
