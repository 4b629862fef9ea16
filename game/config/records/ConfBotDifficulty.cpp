#include "game/config/records/ConfBotDifficulty.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfBotDifficulty record type, made by the record factory.
const RecordType& ConfBotDifficulty::StaticType() {
    static const RecordType type{
        "ConfBotDifficulty", 93998808, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfBotDifficulty>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfBotDifficulty>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfBotDifficulty::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, max_speed, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, acceleration, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, distance_enabled, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, distance_disabled, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfBotDifficulty::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfBotDifficulty::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, max_speed) &&
           QuickField(in, acceleration) && QuickField(in, distance_enabled) &&
           QuickField(in, distance_disabled);
}

// Empties every field; nested records are reset in place.
void ConfBotDifficulty::reset() {
    ConfBase::reset();
    max_speed = 0.0f;
    acceleration = 0.0f;
    distance_enabled = 0.0f;
    distance_disabled = 0.0f;
}

// Walks the fields by name in the order of the record's array.
void ConfBotDifficulty::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitFloat("max_speed", max_speed);
    visitor.VisitFloat("acceleration", acceleration);
    visitor.VisitFloat("distance_enabled", distance_enabled);
    visitor.VisitFloat("distance_disabled", distance_disabled);
}

} // namespace game
