#pragma once

#include "engine/core/Reflect.h"

#include <cstddef>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A designer point of a path: where the path passes and its two handles, as offsets from the
// point (the curve leaves towards position + handleOut and arrives from position + handleIn).
struct BezierPoint {
    glm::vec3 position{0.0f};
    glm::vec3 handleIn{0.0f};
    glm::vec3 handleOut{0.0f};

    void Reflect(Reflector& r);
    bool operator==(const BezierPoint&) const = default;
};

// What a distance past either end of an open path means: go round again from the start, come
// back the way it went, or stay at the end. A closed path always goes round.
enum class EndOfPath { Loop, Reverse, Stop };
std::span<const EnumEntry> EnumNames(EndOfPath);

// A chain of cubic Bezier segments through designer points, open or closed (the last point
// joins the first), with its arc length tabulated so that points can be asked for by distance
// along the path. Queries by curve parameter take t in [0, 1] over the whole path, each segment
// an equal share of it. A path with fewer than two points has no length and gives its one
// point (or the origin) everywhere.
class CubicPath {
public:
    static constexpr int SAMPLES_PER_SEGMENT = 32; // arc-length table entries per segment

    CubicPath() = default;
    CubicPath(std::vector<BezierPoint> points, bool closed);

    const std::vector<BezierPoint>& points() const { return _points; }
    bool closed() const { return _closed; }
    std::size_t segmentCount() const;
    float length() const { return _length; }

    // The same path moved by a matrix (exact: a Bezier curve moves with its control points).
    CubicPath Transformed(const glm::mat4& matrix) const;

    glm::vec3 PointAtTime(float t) const;
    glm::vec3 PointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    // The unit tangent; for a path without length, +Z.
    glm::vec3 DirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    // Facing along the path with up as close to `up` as it can be.
    glm::quat RotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop,
                                 const glm::vec3& up = {0.0f, 1.0f, 0.0f}) const;
    // The distance along the path of the path's point nearest to a point.
    float ClosestDistance(const glm::vec3& point) const;
    // Where a distance lands on the path after the end rule, in [0, length].
    float WrapDistance(float distance, EndOfPath end) const;

    // One segment at a parameter u in [0, 1], and its derivative.
    glm::vec3 SegmentPoint(std::size_t segment, float u) const;
    glm::vec3 SegmentDerivative(std::size_t segment, float u) const;

private:
    void Build();
    void Locate(float distance, std::size_t& segment, float& u) const; // distance in [0, length]
    float DistanceAt(std::size_t segment, float u) const;
    float ArcLength(std::size_t segment, float u0, float u1) const;
    void Controls(std::size_t segment, glm::vec3 (&c)[4]) const;

    std::vector<BezierPoint> _points;
    bool _closed = false;
    float _length = 0.0f;
    // Distance from the start at u = k / SAMPLES_PER_SEGMENT of each segment, for every k, plus
    // the end: segmentCount * SAMPLES_PER_SEGMENT + 1 entries.
    std::vector<float> _table;
};

} // namespace engine
