// A road of 500 m built along a winding path of 20 segments, 6 m wide with a cross-section
// every metre, as a long track level builds it when it loads: the path's arc-length table, the
// sweep and the bounds. The per-metre cost is in the "per_metre" counter.
#include "engine/core/Mathf.h"
#include "engine/path/CubicPath.h"
#include "engine/path/RoadMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

constexpr float ROAD_LENGTH = 500.0f;

std::vector<BezierPoint> WindingPoints() {
    std::vector<BezierPoint> points;
    const int count = 21;
    for (int i = 0; i < count; ++i) {
        const float z = ROAD_LENGTH * static_cast<float>(i) / (count - 1);
        const float x = 6.0f * std::sin(static_cast<float>(i) * 0.9f);
        points.push_back({{x, 0.0f, z}, {0.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 8.0f}});
    }
    return points;
}

void BM_Road500m(benchmark::State& state) {
    const std::vector<BezierPoint> points = WindingPoints();
    RoadSettings settings;
    settings.width = 6.0f;
    settings.spacing = 1.0f;
    float length = 0.0f;
    for (auto _ : state) {
        const CubicPath path(points, false);
        const Mesh road = RoadMesh::Build(path, settings);
        length = path.length();
        benchmark::DoNotOptimize(road.indices.data());
    }
    state.counters["metres"] = length;
    state.counters["per_metre"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * length,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Road500m)->Unit(benchmark::kMillisecond);

} // namespace
