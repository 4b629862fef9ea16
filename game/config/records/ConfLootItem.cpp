#include "game/config/records/ConfLootItem.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfLootItem record type, made by the record factory.
const RecordType& ConfLootItem::StaticType() {
    static const RecordType type{
        "ConfLootItem", 117590126, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfLootItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfLootItem>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfLootItem::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, templatePath, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfLootItem::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfLootItem::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, templatePath);
}

// Empties every field; nested records are reset in place.
void ConfLootItem::reset() {
    ConfBase::reset();
    templatePath.clear();
}

// Walks the fields by name in the order of the record's array.
void ConfLootItem::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitString("templatePath", templatePath);
}

} // namespace game
