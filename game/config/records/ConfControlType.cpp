#include "game/config/records/ConfControlType.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfControlType record type, made by the record factory.
const RecordType& ConfControlType::StaticType() {
    static const RecordType type{
        "ConfControlType", 94638783, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfControlType>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfControlType>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfControlType::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, type, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfControlType::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfControlType::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, type);
}

// Empties every field; nested records are reset in place.
void ConfControlType::reset() {
    ConfBase::reset();
    type = 0;
}

// Walks the fields by name in the order of the record's array.
void ConfControlType::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    visitor.VisitUInt32("type", type);
}

} // namespace game
