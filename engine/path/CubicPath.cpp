/*
 * Turns designer points into a chain of cubic curves that can be sampled by parameter or by
 * distance travelled. Construction integrates the speed of the curve piece by piece into a
 * cumulative table, and a path moved by a matrix is constructed afresh, so points and table agree.
 * A query by distance first applies the end rule, then looks the distance up in the table and
 * refines it to a segment and a parameter u, from which the point or tangent is evaluated. The
 * nearest-point query runs the other way, from a position to a parameter and then to a distance.
 * The table needs at least one segment, so the public distance queries answer paths without length
 * before touching it.
 */
#include "engine/path/CubicPath.h"

#include "engine/core/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The numbers follow the declaration order of EndOfPath, so reordering that enum means changing
// this table too.
constexpr std::array<EnumEntry, 3> END_NAMES{{{"Loop", 0}, {"Reverse", 1}, {"Stop", 2}}};

// Five-point Gauss-Legendre rule on [-1, 1]: exact for polynomials up to degree 9, which makes
// the arc length of a short piece of a cubic accurate far below a millimetre.
constexpr std::array<double, 5> GL_NODES{0.0, -0.5384693101056831, 0.5384693101056831,
                                         -0.9061798459386640, 0.9061798459386640};
// Each weight belongs to the node at the same index. The weights add up to 2, the width of [-1,
// 1], which is why ArcLength scales its sum by half the width of its own interval.
constexpr std::array<double, 5> GL_WEIGHTS{0.5688888888888889, 0.4786286704993665,
                                           0.4786286704993665, 0.2369268850561891,
                                           0.2369268850561891};

} // namespace

// The argument's value is unused; its type alone selects the overload.
std::span<const EnumEntry> EnumNames(EndOfPath) {
    return END_NAMES;
}

void BezierPoint::Reflect(Reflector& r) {
    r.Field("position", position);
    r.Field("handleIn", handleIn);
    r.Field("handleOut", handleOut);
}

CubicPath::CubicPath(std::vector<BezierPoint> points, bool closed)
    : _points(std::move(points)), _closed(closed) {
    Build();
}

// A closed path has one more segment, from the last point back to the first: four points give 3
// segments open and 4 closed.
std::size_t CubicPath::segmentCount() const {
    if (_points.size() < 2) {
        return 0;
    }
    return _closed ? _points.size() : _points.size() - 1;
}

// Handles are offsets, so each is moved as a full point and the moved position is subtracted
// again, which cancels the translation. The result goes through the constructor because scaling
// changes arc lengths, and the old table would no longer fit.
CubicPath CubicPath::Transformed(const glm::mat4& matrix) const {
    std::vector<BezierPoint> moved = _points;
    for (BezierPoint& p : moved) {
        const glm::vec3 at = glm::vec3(matrix * glm::vec4(p.position, 1.0f));
        p.handleIn = glm::vec3(matrix * glm::vec4(p.position + p.handleIn, 1.0f)) - at;
        p.handleOut = glm::vec3(matrix * glm::vec4(p.position + p.handleOut, 1.0f)) - at;
        p.position = at;
    }
    return CubicPath(std::move(moved), _closed);
}

// Gives the four control points of a segment. The modulo matters for the closing segment: with
// four points, segment 3 ends at point 0. There must be at least one point, or the modulo divides
// by zero.
void CubicPath::Controls(std::size_t segment, glm::vec3 (&c)[4]) const {
    const BezierPoint& a = _points[segment];
    const BezierPoint& b = _points[(segment + 1) % _points.size()];
    c[0] = a.position;
    c[1] = a.position + a.handleOut;
    c[2] = b.position + b.handleIn;
    c[3] = b.position;
}

// Weighs the control points by the cubic Bernstein polynomials; at u = 0.5 the weights are 1/8,
// 3/8, 3/8 and 1/8. At u = 0 and u = 1 it gives the end points exactly, so neighbouring segments
// meet without a gap.
glm::vec3 CubicPath::SegmentPoint(std::size_t segment, float u) const {
    glm::vec3 c[4];
    Controls(segment, c);
    const float v = 1.0f - u;
    return v * v * v * c[0] + 3.0f * v * v * u * c[1] + 3.0f * v * u * u * c[2] + u * u * u * c[3];
}

// The rate of change per unit of u within this segment, not per unit of the whole path's t. Its
// length is the speed that ArcLength integrates and Locate divides by.
glm::vec3 CubicPath::SegmentDerivative(std::size_t segment, float u) const {
    glm::vec3 c[4];
    Controls(segment, c);
    const float v = 1.0f - u;
    return 3.0f * v * v * (c[1] - c[0]) + 6.0f * v * u * (c[2] - c[1]) +
           3.0f * u * u * (c[3] - c[2]);
}

// Integrates the speed from u0 to u1 by mapping the five nodes onto that interval. The rule is
// accurate for short pieces, so callers pass at most one table piece, 1/32 of a segment.
float CubicPath::ArcLength(std::size_t segment, float u0, float u1) const {
    const double half = 0.5 * (static_cast<double>(u1) - u0);
    const double middle = 0.5 * (static_cast<double>(u1) + u0);
    double sum = 0.0;
    for (std::size_t i = 0; i < GL_NODES.size(); ++i) {
        const float u = static_cast<float>(middle + half * GL_NODES[i]);
        sum += GL_WEIGHTS[i] * glm::length(SegmentDerivative(segment, u));
    }
    return static_cast<float>(sum * half);
}

void CubicPath::Build() {
    _table.clear();
    _length = 0.0f;
    const std::size_t segments = segmentCount();
    if (segments == 0) {
        return;
    }
    _table.reserve(segments * SAMPLES_PER_SEGMENT + 1);
    // The running sum is kept in double so that rounding does not pile up over a long path; only
    // the stored entries are floats.
    double total = 0.0;
    // The leading zero makes entry s * 32 + k the distance at the start of piece k of segment s.
    // The end of one segment is also the start of the next, so two segments take 65 entries, not
    // 66.
    _table.push_back(0.0f);
    for (std::size_t s = 0; s < segments; ++s) {
        for (int k = 0; k < SAMPLES_PER_SEGMENT; ++k) {
            const float u0 = static_cast<float>(k) / SAMPLES_PER_SEGMENT;
            const float u1 = static_cast<float>(k + 1) / SAMPLES_PER_SEGMENT;
            total += ArcLength(s, u0, u1);
            _table.push_back(static_cast<float>(total));
        }
    }
    _length = static_cast<float>(total);
}

// Adds the table entry at the start of the piece to the exact arc from there to u. For segment 1
// at u = 0.5, k is 16 and the entry is 48. At u = 1 the clamp keeps k at 31, and the whole last
// piece is integrated.
float CubicPath::DistanceAt(std::size_t segment, float u) const {
    const float scaled = u * SAMPLES_PER_SEGMENT;
    const int k = std::clamp(static_cast<int>(scaled), 0, SAMPLES_PER_SEGMENT - 1);
    const std::size_t index = segment * SAMPLES_PER_SEGMENT + static_cast<std::size_t>(k);
    return _table[index] + ArcLength(segment, static_cast<float>(k) / SAMPLES_PER_SEGMENT, u);
}

// Finds the table piece holding the distance, guesses u by linear interpolation in it and
// refines the guess with Newton steps on the exact arc length.
void CubicPath::Locate(float distance, std::size_t& segment, float& u) const {
    // The entry before the first one greater than the distance starts the piece. At the full
    // length nothing is greater, so the index is pulled back to the last piece. The table must
    // hold at least two entries, or size() - 2 wraps around.
    const auto it = std::upper_bound(_table.begin(), _table.end(), distance);
    std::size_t piece =
        it == _table.begin() ? 0 : static_cast<std::size_t>(it - _table.begin()) - 1;
    piece = std::min(piece, _table.size() - 2);
    // Splits the flat index: piece 40 is piece 8 of segment 1.
    segment = piece / SAMPLES_PER_SEGMENT;
    const int k = static_cast<int>(piece % SAMPLES_PER_SEGMENT);
    const float span = _table[piece + 1] - _table[piece];
    const float fraction = span > 0.0f ? (distance - _table[piece]) / span : 0.0f;
    const float lo = static_cast<float>(k) / SAMPLES_PER_SEGMENT;
    const float hi = static_cast<float>(k + 1) / SAMPLES_PER_SEGMENT;
    u = lo + (hi - lo) * std::clamp(fraction, 0.0f, 1.0f);
    // Arc length grows at the rate of the speed, so the distance error divided by the speed is the
    // Newton correction to u. Clamping to lo and hi keeps a slow stretch from throwing u out of
    // its piece, and a near-zero speed ends the loop before the division.
    for (int step = 0; step < 3; ++step) {
        const float speed = glm::length(SegmentDerivative(segment, u));
        if (speed < 1e-8f) {
            break;
        }
        u = std::clamp(u - (DistanceAt(segment, u) - distance) / speed, lo, hi);
    }
}

// Being closed overrides the end rule, so even Stop wraps there. On an open path of length 10,
// distance 13 becomes 3 with Loop, 7 with Reverse and 10 with Stop.
float CubicPath::WrapDistance(float distance, EndOfPath end) const {
    if (_length <= 0.0f) {
        return 0.0f;
    }
    if (_closed || end == EndOfPath::Loop) {
        return Mathf::Repeat(distance, _length);
    }
    if (end == EndOfPath::Reverse) {
        return Mathf::PingPong(distance, _length);
    }
    return std::clamp(distance, 0.0f, _length);
}

glm::vec3 CubicPath::PointAtTime(float t) const {
    const std::size_t segments = segmentCount();
    if (segments == 0) {
        return _points.empty() ? glm::vec3(0.0f) : _points.front().position;
    }
    // With three segments, t = 0.5 scales to 1.5: segment 1 at u = 0.5. At t = 1 the scaled value
    // is 3, and the min turns it into segment 2 at u = 1. Segments share t equally whatever their
    // length, so even steps of t are not even steps of distance.
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    const std::size_t segment = std::min(static_cast<std::size_t>(scaled), segments - 1);
    return SegmentPoint(segment, scaled - static_cast<float>(segment));
}

glm::vec3 CubicPath::PointAtDistance(float distance, EndOfPath end) const {
    if (segmentCount() == 0 || _length <= 0.0f) {
        return _points.empty() ? glm::vec3(0.0f) : _points.front().position;
    }
    std::size_t segment = 0;
    float u = 0.0f;
    Locate(WrapDistance(distance, end), segment, u);
    return SegmentPoint(segment, u);
}

glm::vec3 CubicPath::DirectionAtDistance(float distance, EndOfPath end) const {
    if (segmentCount() == 0 || _length <= 0.0f) {
        return {0.0f, 0.0f, 1.0f};
    }
    std::size_t segment = 0;
    float u = 0.0f;
    Locate(WrapDistance(distance, end), segment, u);
    glm::vec3 d = SegmentDerivative(segment, u);
    if (glm::dot(d, d) < 1e-12f) {
        // A handle of zero length stalls the curve at its end: look a little further along.
        d = SegmentPoint(segment, std::min(1.0f, u + 1e-3f)) -
            SegmentPoint(segment, std::max(0.0f, u - 1e-3f));
    }
    const float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::quat CubicPath::RotationAtDistance(float distance, EndOfPath end, const glm::vec3& up) const {
    return Mathf::LookRotation(DirectionAtDistance(distance, end), up);
}

float CubicPath::ClosestDistance(const glm::vec3& point) const {
    const std::size_t segments = segmentCount();
    if (segments == 0 || _length <= 0.0f) {
        return 0.0f;
    }
    // The nearest table sample first, then a golden-section search around it.
    std::size_t bestSegment = 0;
    float bestU = 0.0f;
    float best = std::numeric_limits<float>::max();
    for (std::size_t s = 0; s < segments; ++s) {
        // Both ends of each segment are sampled, so a joint is tested twice; the strict comparison
        // keeps the earlier segment. On a closed path the start therefore wins over the end and
        // gives a distance near 0, not near the length.
        for (int k = 0; k <= SAMPLES_PER_SEGMENT; ++k) {
            const float u = static_cast<float>(k) / SAMPLES_PER_SEGMENT;
            const glm::vec3 d = SegmentPoint(s, u) - point;
            const float squared = glm::dot(d, d);
            if (squared < best) {
                best = squared;
                bestSegment = s;
                bestU = u;
            }
        }
    }
    // The search covers one sample either side of the best one, cut off at the ends of that
    // segment.
    const float step = 1.0f / SAMPLES_PER_SEGMENT;
    float lo = std::max(0.0f, bestU - step);
    float hi = std::min(1.0f, bestU + step);
    const auto far = [&](float u) {
        const glm::vec3 d = SegmentPoint(bestSegment, u) - point;
        return glm::dot(d, d);
    };
    // With this ratio one of the two inner points can be reused after each cut, so each pass
    // evaluates the curve once and keeps about 62% of the interval. Squared distances are enough,
    // since only their order matters.
    constexpr float GOLDEN = 0.6180339887f;
    float a = hi - GOLDEN * (hi - lo);
    float b = lo + GOLDEN * (hi - lo);
    float fa = far(a);
    float fb = far(b);
    for (int i = 0; i < 40; ++i) {
        if (fa < fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - GOLDEN * (hi - lo);
            fa = far(a);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + GOLDEN * (hi - lo);
            fb = far(b);
        }
    }
    // The integral added to the table entry can round to slightly more than the stored length, so
    // the result is capped.
    return std::min(DistanceAt(bestSegment, 0.5f * (lo + hi)), _length);
}

} // namespace engine
