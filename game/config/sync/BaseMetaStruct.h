#pragma once

#include "game/config/sync/IMetaStruct.h"
#include "game/config/sync/MetaSyncContext.h"

namespace game {

// The empty record: no fields. Records derive from it and override all four operations.
class BaseMetaStruct : public IMetaStruct {
public:
    std::int32_t getFieldsCount() const override { return 0; }
    std::int32_t getWritableFieldsCount() const override { return 0; }
    void syncFields(const MetaSyncContext&) override {}
    void reset() override {}

    bool operator==(const BaseMetaStruct&) const = default;
};

} // namespace game
