#include "game/config/records/ConfStatistics.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfStatistics record type, made by the record factory.
const RecordType& ConfStatistics::StaticType() {
    static const RecordType type{
        "ConfStatistics", 48670575, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfStatistics>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfStatistics>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfStatistics::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, session_start, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, level_finished, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, ad_performed, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfStatistics::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfStatistics::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, session_start) &&
           QuickField(in, level_finished) && QuickField(in, ad_performed);
}

// Empties every field; nested records are reset in place.
void ConfStatistics::reset() {
    ConfBase::reset();
    Meta::Reset(session_start);
    Meta::Reset(level_finished);
    Meta::Reset(ad_performed);
}

// Walks the fields by name in the order of the record's array.
void ConfStatistics::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitRecord("session_start", session_start);
    visitor.VisitRecord("level_finished", level_finished);
    visitor.VisitRecord("ad_performed", ad_performed);
}

} // namespace game
