#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What a shake moves: the local position, or the local rotation (strength in degrees).
enum class ShakeKind { Position, Rotation };

// The settings of a shake, as designers give them.
struct ShakeSettings {
    glm::vec3 strength{1.0f}; // the largest offset along each axis (metres or degrees)
    int vibrato = 10;         // direction changes per second
    float randomness = 90.0f; // degrees: 0 swings straight back and forth, 180 anywhere
    bool snapping = false;    // positions are rounded to whole units
    bool fadeOut = true;      // the swings shrink to nothing by the end
};

// Shakes a transform's local position or rotation about where it was when the shake began and
// puts it back there exactly at the end. The swing points are drawn once, when the shake starts,
// from the game's random generator (so a seed replays the same shake), and visited at an even
// pace: vibrato x duration of them, each pointing roughly away from the one before.
class Shake : public Tween {
public:
    static constexpr int MAX_POINTS = 10000;

    Shake(Transform& transform, ShakeKind kind, float duration, const ShakeSettings& settings);

    ShakeKind kind() const { return _kind; }
    const glm::vec3& startPosition() const { return _startPosition; }
    const glm::quat& startRotation() const { return _startRotation; }
    // The offset at a progress in [0, 1] (after Startup).
    glm::vec3 OffsetAt(float progress) const;

protected:
    void Startup() override;
    void Render(float from, float to, bool rewinding) override;

private:
    Ref<Transform> _transform;
    ShakeKind _kind;
    ShakeSettings _settings;
    glm::vec3 _startPosition{0.0f};
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> _points; // swing offsets; the last one is zero
};

} // namespace engine
