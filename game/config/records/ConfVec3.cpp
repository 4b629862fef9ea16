#include "game/config/records/ConfVec3.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfVec3 record type, made by the record factory.
const RecordType& ConfVec3::StaticType() {
    static const RecordType type{
        "ConfVec3", 171493995, nullptr,
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfVec3>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfVec3>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfVec3::syncFields(const MetaSyncContext& ctx) {
    Meta::Sync(ctx, x, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, y, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, z, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfVec3::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfVec3::ReadQuickFields(MsgPackQuickReader& in) {
    return QuickField(in, x) && QuickField(in, y) && QuickField(in, z);
}

// Empties every field; nested records are reset in place.
void ConfVec3::reset() {
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
}

// Walks the fields by name in the order of the record's array.
void ConfVec3::VisitFields(FieldVisitor& visitor) {
    visitor.VisitFloat("x", x);
    visitor.VisitFloat("y", y);
    visitor.VisitFloat("z", z);
}

} // namespace game
