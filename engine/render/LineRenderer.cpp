/*
 * Computes the width, colour, world points and bounds of a line from its point list. Width and
 * colour share one interpolation by index, and the bounds are built from the world points, so both
 * coordinate spaces take the same path.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {
namespace {

// Where point i lies along the line, from 0 at the first to 1 at the last.
float Along(std::size_t index, std::size_t count) {
    // Goes by index, not by length: of 5 points, index 2 gives 2/4 = 0.5 however they are spaced.
    // Fewer than two points would divide by zero or wrap around, and an index past the end counts
    // as the last.
    return count < 2
               ? 0.0f
               : static_cast<float>(std::min(index, count - 1)) / static_cast<float>(count - 1);
}

} // namespace

glm::vec3 LineRenderer::GetPosition(std::size_t index) const {
    return index < _positions.size() ? _positions[index] : glm::vec3(0.0f);
}

void LineRenderer::SetPosition(std::size_t index, const glm::vec3& position) {
    if (index < _positions.size()) {
        _positions[index] = position;
    }
}

float LineRenderer::WidthAt(std::size_t index) const {
    const float t = Along(index, _positions.size());
    return _startWidth + (_endWidth - _startWidth) * t;
}

Color LineRenderer::ColorAt(std::size_t index) const {
    return Color::Lerp(_startColor, _endColor, Along(index, _positions.size()));
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (_useWorldSpace) {
        return _positions;
    }
    std::vector<glm::vec3> world;
    world.reserve(_positions.size());
    for (const glm::vec3& p : _positions) {
        world.push_back(transform().TransformPoint(p));
    }
    return world;
}

Bounds LineRenderer::bounds() const {
    const std::vector<glm::vec3> points = WorldPositions();
    if (points.empty()) {
        Bounds none;
        none.center = transform().position();
        return none;
    }
    // Starting from the first point keeps the world origin out of the box.
    Bounds b(points.front(), glm::vec3(0.0f));
    for (const glm::vec3& p : points) {
        b.Encapsulate(p);
    }
    // Widths of 0.1 and 0.3 add 0.15 to each extent.
    b.extents += glm::vec3(std::max(_startWidth, _endWidth) * 0.5f);
    return b;
}

void LineRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("positions", _positions);
    r.Field("useWorldSpace", _useWorldSpace);
    r.Field("startWidth", _startWidth);
    r.Field("endWidth", _endWidth);
    r.Field("startColor", _startColor);
    r.Field("endColor", _endColor);
}

} // namespace engine
