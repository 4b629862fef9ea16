#include "game/config/records/ConfNewsItem.h"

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

} // namespace game
