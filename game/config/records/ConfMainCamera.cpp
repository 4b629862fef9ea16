#include "game/config/records/ConfMainCamera.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfMainCamera record type, made by the record factory.
const RecordType& ConfMainCamera::StaticType() {
    static const RecordType type{
        "ConfMainCamera", 98670756, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfMainCamera>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfMainCamera>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfMainCamera::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, target_offset, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, damping, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfMainCamera::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfMainCamera::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, target_offset) &&
           QuickField(in, damping);
}

// Empties every field; nested records are reset in place.
void ConfMainCamera::reset() {
    ConfBase::reset();
    Meta::Reset(target_offset);
    Meta::Reset(damping);
}

// Walks the fields by name in the order of the record's array.
void ConfMainCamera::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitRecord("target_offset", target_offset);
    visitor.VisitRecord("damping", damping);
}

} // namespace game
