/*
 * Builds a curve from its control points on demand and caches it twice, in local and in world
 * space. New points make both stale; a changed pose version makes only the world curve stale.
 */
#include "engine/path/BezierPath.h"

#include "engine/core/Transform.h"

namespace engine {

void BezierPath::SetPoints(std::vector<BezierPoint> points, bool closed) {
    _points = std::move(points);
    _closed = closed;
    _localValid = false;
    _worldPose = ~std::uint64_t{0};
}

void BezierPath::Reflect(Reflector& r) {
    r.Field("points", _points);
    r.Field("closed", _closed);
    if (r.IsReading()) {
        _localValid = false;
        _worldPose = ~std::uint64_t{0};
    }
}

const CubicPath& BezierPath::localPath() const {
    if (!_localValid) {
        _local = CubicPath(_points, _closed);
        _localValid = true;
        _worldPose = ~std::uint64_t{0};
    }
    return _local;
}

const CubicPath& BezierPath::worldPath() const {
    // This must come before the pose comparison: rebuilding the local curve resets _worldPose,
    // which forces the world curve to follow.
    const CubicPath& local = localPath();
    const Transform& t = transform();
    const std::uint64_t pose = t.poseVersion();
    if (pose != _worldPose) {
        _world = local.Transformed(t.localToWorldMatrix());
        _worldPose = t.poseVersion();
    }
    return _world;
}

} // namespace engine
