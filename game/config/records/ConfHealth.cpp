#include "game/config/records/ConfHealth.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfHealth record type, made by the record factory.
const RecordType& ConfHealth::StaticType() {
    static const RecordType type{
        "ConfHealth", 7263856, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfHealth>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfHealth>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfHealth::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, hp, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, regeneration, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, healthBarPath, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, needShow, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, height, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfHealth::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfHealth::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, hp) && QuickField(in, regeneration) &&
           QuickField(in, healthBarPath) && QuickField(in, needShow) && QuickField(in, height);
}

// Empties every field; nested records are reset in place.
void ConfHealth::reset() {
    ConfBase::reset();
    hp = 0.0f;
    regeneration = 0.0f;
    healthBarPath.clear();
    needShow = false;
    height = 0.0f;
}

// Walks the fields by name in the order of the record's array.
void ConfHealth::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitFloat("hp", hp);
    visitor.VisitFloat("regeneration", regeneration);
    visitor.VisitString("healthBarPath", healthBarPath);
    visitor.VisitBool("needShow", needShow);
    visitor.VisitFloat("height", height);
}

} // namespace game
