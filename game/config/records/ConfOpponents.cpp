#include "game/config/records/ConfOpponents.h"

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

} // namespace game
