#include "game/config/records/ConfBase.h"

#include <memory>

namespace game {

// The ConfBase record type, the root of the bundle's records.
const RecordType& ConfBase::StaticType() {
    static const RecordType type{
        "ConfBase", STATIC_CLASS_ID, nullptr,
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfBase>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfBase>(); }};
    return type;
}

} // namespace game
