/*
 * Walks a mesh's triangles to get its signed volume, its surface area and whether its edges pair
 * up into a closed surface. Volume and SurfaceArea sum in double and pass over a trailing
 * incomplete triple, while IsClosed returns false for one. No state is kept between calls, and the
 * indices must lie within the positions.
 */
#include "engine/mesh/MeshMeasure.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {

// Sums six times the signed volume of the tetrahedron between the origin and each triangle. For
// corners (1,0,0), (0,1,0), (0,0,1) the term is 1, which gives 1/6 after the division.
double MeshMeasure::Volume(const Mesh& mesh) {
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec3 a(mesh.positions[mesh.indices[i]]);
        const glm::dvec3 b(mesh.positions[mesh.indices[i + 1]]);
        const glm::dvec3 c(mesh.positions[mesh.indices[i + 2]]);
        volume += glm::dot(a, glm::cross(b, c));
    }
    return volume / 6.0;
}

double MeshMeasure::SurfaceArea(const Mesh& mesh) {
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec3 a(mesh.positions[mesh.indices[i]]);
        const glm::dvec3 b(mesh.positions[mesh.indices[i + 1]]);
        const glm::dvec3 c(mesh.positions[mesh.indices[i + 2]]);
        area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

bool MeshMeasure::IsClosed(const Mesh& mesh, float weldDistance) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        return false;
    }
    // Weld by rounding to a grid of the weld distance.
    using Key = std::tuple<long long, long long, long long>;
    // Ids count up from 0, and emplace leaves a known cell's id as it is. With a weld distance of
    // 0.0001, x values 0.00009 and 0.00012 both round to cell 1. The distance must be above zero
    // because it divides.
    std::map<Key, std::uint32_t> ids;
    std::vector<std::uint32_t> welded(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const Key key{std::llround(p.x / weldDistance), std::llround(p.y / weldDistance),
                      std::llround(p.z / weldDistance)};
        welded[i] = ids.emplace(key, static_cast<std::uint32_t>(ids.size())).first->second;
    }
    // Each directed edge once, and its reverse once.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::uint32_t corner[3] = {welded[mesh.indices[i]], welded[mesh.indices[i + 1]],
                                         welded[mesh.indices[i + 2]]};
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) {
            continue; // a sliver whose corners weld together (at a pole) covers nothing
        }
        for (int k = 0; k < 3; ++k) {
            ++edges[{corner[k], corner[(k + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1) {
            return false;
        }
    }
    return true;
}

} // namespace engine
