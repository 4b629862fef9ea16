/*
 * Swings a transform through random points around its starting pose. Startup records that pose and
 * draws the points, and must run before Render, which Tween::Begin sees to. Render computes the
 * pose from the recorded start instead of adding to the current one, so repeated frames and jumps
 * in time do not drift.
 */
#include "engine/tween/Shake.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shake::Shake(Transform& transform, ShakeKind kind, float duration, const ShakeSettings& settings)
    : Tween(duration), _transform(&transform), _kind(kind), _settings(settings) {
    SetTarget(&transform);
    SetDefaultEase(Ease::Linear); // the fade is built into the swing points
}

void Shake::Startup() {
    if (Transform* t = _transform.get()) {
        _startPosition = t->localPosition();
        _startRotation = t->localRotation();
    }
    // Vibrato x duration swing points, at least two and at most MAX_POINTS (a designer's slip of
    // a few zeros must not eat the memory).
    const double wanted = std::round(static_cast<double>(_settings.vibrato) * duration());
    // The clamp is done in double because a huge product would not fit the int. A vibrato of 10
    // over 0.5 s gives 5 points.
    const int count = static_cast<int>(std::clamp(wanted, 2.0, static_cast<double>(MAX_POINTS)));
    const float randomness = std::clamp(_settings.randomness, 0.0f, 180.0f);
    _points.assign(static_cast<std::size_t>(count), glm::vec3(0.0f));
    glm::vec3 direction = Random::onUnitSphere();
    // Stops one short: the last point stays zero, so the path leads back to the start.
    for (int i = 0; i + 1 < count; ++i) {
        if (i > 0) {
            // Roughly back the other way, turned by up to the randomness about a random axis.
            glm::vec3 axis = glm::cross(direction, Random::onUnitSphere());
            if (glm::dot(axis, axis) < 1e-8f) {
                axis = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
            }
            direction = Mathf::AngleAxis(Random::Range(-randomness, randomness), axis) * -direction;
        }
        // With 5 points the fades are 1, 0.75, 0.5 and 0.25. The count is at least 2, so the
        // divisor is never zero.
        const float fade = _settings.fadeOut ? 1.0f - static_cast<float>(i) / (count - 1) : 1.0f;
        _points[static_cast<std::size_t>(i)] = direction * _settings.strength * fade;
    }
}

// Each point gets an equal share of the time, approached in a straight line from the one before,
// or from zero for the first. With 5 points, progress 0.3 scales to 1.5: halfway from point 0 to
// point 1.
glm::vec3 Shake::OffsetAt(float progress) const {
    if (_points.empty()) {
        return glm::vec3(0.0f);
    }
    const float scaled = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(_points.size());
    // At progress 1 the scaled value equals the point count; the limit keeps it in the last
    // segment, with t = 1.
    const std::size_t segment = std::min(static_cast<std::size_t>(scaled), _points.size() - 1);
    const float t = scaled - static_cast<float>(segment);
    const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : _points[segment - 1];
    return from + (_points[segment] - from) * t;
}

void Shake::Render(float /*from*/, float to, bool /*rewinding*/) {
    Transform* t = _transform.get();
    if (t == nullptr) {
        return;
    }
    const glm::vec3 offset = to >= 1.0f ? glm::vec3(0.0f) : OffsetAt(to);
    if (_kind == ShakeKind::Position) {
        glm::vec3 position = _startPosition + offset;
        if (_settings.snapping && to < 1.0f) {
            position = glm::round(position);
        }
        t->SetLocalPosition(to >= 1.0f ? _startPosition : position);
    } else {
        t->SetLocalRotation(to >= 1.0f ? _startRotation : _startRotation * Mathf::Euler(offset));
    }
}

} // namespace engine
