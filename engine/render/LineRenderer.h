#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// A strip through a list of points (a rope, an aim line), its width and colour running from the
// start values at the first point to the end values at the last.
class LineRenderer : public Renderer {
public:
    std::size_t positionCount() const { return _positions.size(); }
    void SetPositionCount(std::size_t count) { _positions.resize(count, glm::vec3(0.0f)); }
    glm::vec3 GetPosition(std::size_t index) const;                 // zero when out of range
    void SetPosition(std::size_t index, const glm::vec3& position); // ignored when out of range
    const std::vector<glm::vec3>& positions() const { return _positions; }
    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }

    // Points in world space, or in the object's own space when false.
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    void SetWidths(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    const Color& startColor() const { return _startColor; }
    const Color& endColor() const { return _endColor; }
    void SetColors(const Color& start, const Color& end) {
        _startColor = start;
        _endColor = end;
    }
    // Width and colour at point i, interpolated along the point index.
    float WidthAt(std::size_t index) const;
    Color ColorAt(std::size_t index) const;

    // The world points, whichever space they are kept in.
    std::vector<glm::vec3> WorldPositions() const;
    Bounds bounds() const override; // the points, grown by half the widest width
    void Reflect(Reflector& reflector) override;

private:
    std::vector<glm::vec3> _positions;
    bool _useWorldSpace = true;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
};

} // namespace engine
