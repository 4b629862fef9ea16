#pragma once

#include <cmath>

namespace game {

// A distance band along the track, both ends excluded; distances are taken without their sign,
// so a band covers as much behind a unit as ahead of it.
class Range {
public:
    constexpr Range() = default;
    constexpr Range(float min, float max) : _min(min), _max(max) {}

    float min() const { return _min; }
    float max() const { return _max; }
    bool Contains(float value) const {
        const float distance = std::abs(value);
        return _min < distance && distance < _max;
    }

private:
    float _min = 0.0f;
    float _max = 0.0f;
};

} // namespace game
