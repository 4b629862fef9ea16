#include "game/config/records/ConfMainCamera.h"

#include <memory>

namespace game {

// The ConfMainCamera record type, made by the record factory.
const RecordType& ConfMainCamera::StaticType() {
    static const RecordType type{
        "ConfMainCamera", 98670756, &ConfBase::StaticType(),
        []() -> std::unique_ptr<SchemaRecord> { return std::make_unique<ConfMainCamera>(); },
        []() -> std::shared_ptr<SchemaRecord> { return std::make_shared<ConfMainCamera>(); }};
    return type;
}

} // namespace game
