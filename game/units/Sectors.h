#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

// A unit's distance bands along the track (world +Z) from its own position: band i starts where
// the bands before it end and is as long as its length. The agent's bands pick the enemies'
// behaviour; a unit's first two bands are its melee and ranged sight.
class Sectors {
public:
    Sectors() = default; // no band array: a unit whose record was not read
    Sectors(engine::Transform& owner, std::vector<float> lengths);

    int Count() const; // 0 without a band array
    // The band's ends for 0 <= index < Count; false, with both 0, for any other index.
    bool TryGetRangeForSectorIndex(int index, float& min, float& max) const;
    // The first band whose ends (both excluded) hold point.z - owner.z, or -1. Throws
    // std::logic_error "SECTORS NULL" without a band array; -1 once the owner is gone.
    int GetSectorIndexForPoint(const glm::vec3& point) const;

private:
    engine::Ref<engine::Transform> _owner;
    std::optional<std::vector<float>> _sectorsLength;
};

} // namespace game
