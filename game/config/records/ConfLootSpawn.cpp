#include "game/config/records/ConfLootSpawn.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include "game/config/records/RecordList.h"
#include <memory>

namespace game {

// The ConfLootSpawn record type, made by the record factory.
const RecordType& ConfLootSpawn::StaticType() {
    static const RecordType type{
        "ConfLootSpawn", 6530998, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfLootSpawn>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfLootSpawn>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfLootSpawn::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, amount, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, itemsCount, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, templates, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfLootSpawn::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfLootSpawn::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, amount) && QuickField(in, itemsCount) &&
           QuickField(in, templates);
}

// Empties every field; nested records are reset in place.
void ConfLootSpawn::reset() {
    ConfBase::reset();
    amount = 0;
    itemsCount = 0;
    Meta::ClearList(templates);
}

// Walks the fields by name in the order of the record's array.
void ConfLootSpawn::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitInt32("amount", amount);
    visitor.VisitInt32("itemsCount", itemsCount);
    RecordListOf<ConfLootItem> templatesList(templates);
    visitor.VisitRecordList("templates", templatesList);
}

} // namespace game
