#include "game/config/records/ConfNews.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include "game/config/records/RecordList.h"
#include <memory>

namespace game {

// The ConfNews record type, made by the record factory.
const RecordType& ConfNews::StaticType() {
    static const RecordType type{
        "ConfNews", 132588510, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfNews>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfNews>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfNews::syncFields(const MetaSyncContext& ctx) {
    ConfBase::syncFields(ctx);
    Meta::Sync(ctx, items, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfNews::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfNews::ReadQuickFields(MsgPackQuickReader& in) {
    return ConfBase::ReadQuickFields(in) && QuickField(in, items);
}

// Empties every field; nested records are reset in place.
void ConfNews::reset() {
    ConfBase::reset();
    Meta::ClearList(items);
}

// Walks the fields by name in the order of the record's array.
void ConfNews::VisitFields(FieldVisitor& visitor) {
    ConfBase::VisitFields(visitor);
    RecordListOf<ConfNewsItem> itemsList(items);
    visitor.VisitRecordList("items", itemsList);
}

} // namespace game
