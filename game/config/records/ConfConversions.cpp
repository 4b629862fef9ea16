#include "game/config/records/ConfConversions.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfConversions record type, made by the record factory.
const RecordType& ConfConversions::StaticType() {
    static const RecordType type{
        "ConfConversions", 41931684, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfConversions>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfConversions>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfConversions::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, reward_video, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, interstitial, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, banner, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfConversions::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfConversions::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, reward_video) &&
           QuickField(in, interstitial) && QuickField(in, banner);
}

// Empties every field; nested records are reset in place.
void ConfConversions::reset() {
    ConfBase::reset();
    Meta::Reset(reward_video);
    Meta::Reset(interstitial);
    Meta::Reset(banner);
}

// Walks the fields by name in the order of the record's array.
void ConfConversions::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitRecord("reward_video", reward_video);
    visitor.VisitRecord("interstitial", interstitial);
    visitor.VisitRecord("banner", banner);
}

} // namespace game
