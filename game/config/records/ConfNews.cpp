#include "game/config/records/ConfNews.h"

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

} // namespace game
