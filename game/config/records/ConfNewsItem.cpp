#include "game/config/records/ConfNewsItem.h"

#include "game/config/records/QuickFields.h"
#include "game/config/sync/Meta.h"

#include <memory>

namespace game {

// The ConfNewsItem record type, made by the record factory.
const RecordType& ConfNewsItem::StaticType() {
    static const RecordType type{
        "ConfNewsItem", 217205947, nullptr,
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfNewsItem>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfNewsItem>(); }};
    return type;
}

// Synchronises the fields in the order of the record's array.
void ConfNewsItem::syncFields(const MetaSyncContext& ctx) {
    Meta::Sync(ctx, id, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, is_fake, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, title, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, text, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, signature, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, start_stamp, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, end_stamp, MetaSyncFieldOpts::NONE);
    Meta::Sync(ctx, version, MetaSyncFieldOpts::NONE);
}

// Reads the record as syncFields does, when the quick reader takes every field.
bool ConfNewsItem::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, *this);
}

// The fields in the order of syncFields.
bool ConfNewsItem::ReadQuickFields(MsgPackQuickReader& in) {
    return QuickField(in, id) && QuickField(in, is_fake) && QuickField(in, title) &&
           QuickField(in, text) && QuickField(in, signature) && QuickField(in, start_stamp) &&
           QuickField(in, end_stamp) && QuickField(in, version);
}

// Empties every field; nested records are reset in place.
void ConfNewsItem::reset() {
    id = 0;
    is_fake = false;
    title.clear();
    text.clear();
    signature.clear();
    start_stamp = 0;
    end_stamp = 0;
    version.clear();
}

// Walks the fields by name in the order of the record's array.
void ConfNewsItem::VisitFields(FieldVisitor& visitor) {
    visitor.VisitUInt32("id", id);
    visitor.VisitBool("is_fake", is_fake);
    visitor.VisitString("title", title);
    visitor.VisitString("text", text);
    visitor.VisitString("signature", signature);
    visitor.VisitUInt32("start_stamp", start_stamp);
    visitor.VisitUInt32("end_stamp", end_stamp);
    visitor.VisitString("version", version);
}

} // namespace game
