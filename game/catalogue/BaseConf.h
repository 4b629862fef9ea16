#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Reflect.h"

#include <cstdint>

namespace game {

// The base of every catalogue entry the player can own (items, vehicles): the save keeps owned
// and equipped entries and tells them apart by their instance id.
class BaseConf : public engine::DataAsset {
public:
    static constexpr std::int32_t TypeID = 111111;

    std::int32_t instanceId = 0; // the id the save and the daily calendar use

    void Reflect(engine::Reflector& r) override { r.Field("instanceId", instanceId); }
};

} // namespace game
