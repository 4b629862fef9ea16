#include "game/config/records/ConfUnit.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfUnit record type, made by the record factory.
const RecordType& ConfUnit::StaticType() {
    static const RecordType type{
        "ConfUnit", 110081757, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfUnit>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfUnit>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfUnit::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, health, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, sectors, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfUnit::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfUnit::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, health) && QuickField(in, sectors);
}

// Empties every field; nested records are reset in place.
void ConfUnit::reset() {
    ConfBase::reset();
    Meta::Reset(health);
    Meta::ClearList(sectors);
}

// Walks the fields by name in the order of the record's array.
void ConfUnit::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitRecord("health", health);
    visitor.VisitFloatList("sectors", sectors);
}

} // namespace game
