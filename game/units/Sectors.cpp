/*
 * Lays bands end to end from the owner's position along z and answers two questions: where a band
 * lies, and which band holds a point. Both add up the lengths afresh at each call.
 */
#include "game/units/Sectors.h"

#include <stdexcept>

namespace game {

Sectors::Sectors(engine::Transform& owner, std::vector<float> lengths)
    : _owner(&owner), _sectorsLength(std::move(lengths)) {}

int Sectors::Count() const {
    return _sectorsLength ? static_cast<int>(_sectorsLength->size()) : 0;
}

bool Sectors::TryGetRangeForSectorIndex(int index, float& min, float& max) const {
    min = 0.0f;
    max = 0.0f;
    // Count is 0 without an array, so this test also keeps the dereferences below off an empty
    // optional.
    if (index < 0 || index >= Count()) {
        return false;
    }
    for (int i = 0; i < index; ++i) {
        min += (*_sectorsLength)[std::size_t(i)];
    }
    max = min + (*_sectorsLength)[std::size_t(index)];
    return true;
}

int Sectors::GetSectorIndexForPoint(const glm::vec3& point) const {
    if (!_sectorsLength) {
        throw std::logic_error("SECTORS NULL");
    }
    if (!_owner) {
        return -1;
    }
    const float offset = point.z - _owner->position().z;
    float min = 0.0f;
    for (std::size_t i = 0; i < _sectorsLength->size(); ++i) {
        const float max = min + (*_sectorsLength)[i];
        // With lengths 5 and 10, offset 7 gives band 1, while offset 5 lies on the border and
        // gives -1.
        if (min < offset && offset < max) {
            return static_cast<int>(i);
        }
        min = max;
    }
    return -1;
}

} // namespace game
