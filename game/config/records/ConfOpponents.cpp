#include "game/config/records/ConfOpponents.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfOpponents record type, made by the record factory.
const RecordType& ConfOpponents::StaticType() {
    static const RecordType type{
        "ConfOpponents", 166921526, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfOpponents>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfOpponents>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfOpponents::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, max_speed, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, nicknames, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfOpponents::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfOpponents::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, max_speed) && QuickField(in, nicknames);
}

// Empties every field; nested records are reset in place.
void ConfOpponents::reset() {
    ConfBase::reset();
    Meta::ClearList(max_speed);
    Meta::ClearList(nicknames);
}

// Walks the fields by name in the order of the record's array.
void ConfOpponents::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitFloatList("max_speed", max_speed);
    visitor.VisitStringList("nicknames", nicknames);
}

} // namespace game
