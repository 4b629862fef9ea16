#include "game/config/records/ConfBotDifficulty.h"

#include <memory>

namespace game {

// The ConfBotDifficulty record type, made by the record factory.
const RecordType& ConfBotDifficulty::StaticType() {
    static const RecordType type{
        "ConfBotDifficulty", 93998808, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfBotDifficulty>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfBotDifficulty>(); }};
    return type;
}

} // namespace game
