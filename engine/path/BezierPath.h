#pragma once

#include "engine/core/Component.h"
#include "engine/path/CubicPath.h"

#include <cstdint>
#include <vector>

namespace engine {

// A designer-drawn path on an object: Bezier points with handles in the object's own space, open
// or closed. Coins are laid along it, roads are swept along it and bodies ride it. The queries
// are in world space: the path moves, turns and scales with its object.
class BezierPath : public Component {
public:
    BezierPath() = default;
    // A copy has the points only: its world path is built for its own object.
    BezierPath(const BezierPath& other)
        : Component(other), _points(other._points), _closed(other._closed) {}

    const std::vector<BezierPoint>& points() const { return _points; }
    void SetPoints(std::vector<BezierPoint> points, bool closed);
    bool closed() const { return _closed; }

    // The path in the object's space, and in world space (rebuilt when the object moved).
    const CubicPath& localPath() const;
    const CubicPath& worldPath() const;

    float length() const { return worldPath().length(); }
    glm::vec3 PointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const {
        return worldPath().PointAtDistance(distance, end);
    }
    glm::vec3 DirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const {
        return worldPath().DirectionAtDistance(distance, end);
    }
    glm::quat RotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const {
        return worldPath().RotationAtDistance(distance, end);
    }
    glm::vec3 PointAtTime(float t) const { return worldPath().PointAtTime(t); }
    float ClosestDistance(const glm::vec3& point) const {
        return worldPath().ClosestDistance(point);
    }

    void Reflect(Reflector& r) override;

private:
    std::vector<BezierPoint> _points;
    bool _closed = false;
    mutable CubicPath _local;
    mutable CubicPath _world;
    mutable bool _localValid = false;
    mutable std::uint64_t _worldPose = ~std::uint64_t{0}; // poseVersion _world was built for
};

} // namespace engine
