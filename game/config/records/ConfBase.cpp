#include "game/config/records/ConfBase.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfBase record type, the root of the bundle's records.
const RecordType& ConfBase::StaticType() {
    static const RecordType type{
        "ConfBase", STATIC_CLASS_ID, nullptr,
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfBase>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfBase>(); }};
    return type;
}

// Synchronises the numeric id, then the string id.
void ConfBase::syncFields(const MetaSyncContext& ctx) {
    Meta::Sync(ctx, id, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, strid, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfBase::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfBase::ReadQuickFields(MsgPackQuickReader& in) {
    return QuickField(in, id) && QuickField(in, strid);
}

// Empties both ids.
void ConfBase::reset() {
    id = 0;
    strid.clear();
}

// Walks both ids.
void ConfBase::VisitFields(FieldVisitor& visitor) {
    visitor.VisitUInt32("id", id);
    visitor.VisitString("strid", strid);
}

} // namespace game
