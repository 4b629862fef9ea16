#include "game/config/records/ConfFinalJump.h"

#include <memory>

namespace game {

// The ConfFinalJump record type, made by the record factory.
const RecordType& ConfFinalJump::StaticType() {
    static const RecordType type{
        "ConfFinalJump", 195315637, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfFinalJump>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfFinalJump>(); }};
    return type;
}

} // namespace game
