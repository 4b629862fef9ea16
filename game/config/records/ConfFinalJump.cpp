#include "game/config/records/ConfFinalJump.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfFinalJump record type, made by the record factory.
const RecordType& ConfFinalJump::StaticType() {
    static const RecordType type{
        "ConfFinalJump", 195315637, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfFinalJump>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfFinalJump>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfFinalJump::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, effect_time, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, max_fov, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfFinalJump::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfFinalJump::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, effect_time) && QuickField(in, max_fov);
}

// Empties every field; nested records are reset in place.
void ConfFinalJump::reset() {
    ConfBase::reset();
    effect_time = 0.0f;
    max_fov = 0.0f;
}

// Walks the fields by name in the order of the record's array.
void ConfFinalJump::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitFloat("effect_time", effect_time);
    visitor.VisitFloat("max_fov", max_fov);
}

} // namespace game
