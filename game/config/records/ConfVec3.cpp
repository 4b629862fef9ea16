#include "game/config/records/ConfVec3.h"

#include <memory>

namespace game {

// The ConfVec3 record type, made by the record factory.
const RecordType& ConfVec3::StaticType() {
    static const RecordType type{
        "ConfVec3", 171493995, nullptr,
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfVec3>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfVec3>(); }};
    return type;
}

} // namespace game
