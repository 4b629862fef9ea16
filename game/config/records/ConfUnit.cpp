#include "game/config/records/ConfUnit.h"

#include <memory>

namespace game {

// The ConfUnit record type, made by the record factory.
const RecordType& ConfUnit::StaticType() {
    static const RecordType type{
        "ConfUnit", 110081757, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfUnit>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfUnit>(); }};
    return type;
}

} // namespace game
