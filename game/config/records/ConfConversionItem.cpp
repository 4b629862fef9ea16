#include "game/config/records/ConfConversionItem.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfConversionItem record type, made by the record factory.
const RecordType& ConfConversionItem::StaticType() {
    static const RecordType type{
        "ConfConversionItem", 209226995, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfConversionItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfConversionItem>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfConversionItem::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, name, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, value, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfConversionItem::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfConversionItem::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, name) && QuickField(in, value);
}

// Empties every field; nested records are reset in place.
void ConfConversionItem::reset() {
    ConfBase::reset();
    name.clear();
    value = 0.0f;
}

// Walks the fields by name in the order of the record's array.
void ConfConversionItem::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitString("name", name);
    visitor.VisitFloat("value", value);
}

} // namespace game
