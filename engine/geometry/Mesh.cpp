/*
 * Keeps a mesh's parallel vertex lists, index runs and cached bounds in step with each other. The
 * lists are public and nothing here watches them, so code that edits positions has to call
 * RecalculateBounds afterwards, and RecalculateNormals once positions and indices are both in
 * place. Append pads and shifts the lists to merge two meshes and refreshes the bounds itself.
 * Validate changes nothing and stops at the first disagreement it finds.
 */
#include "engine/geometry/Mesh.h"

#include <glm/geometric.hpp>

namespace engine {

// The index run of one material slot.
SubMesh Mesh::GetSubMesh(std::size_t index) const {
    if (subMeshes.empty()) {
        // An index past the last slot yields an empty run (0, 0) rather than an error, in both
        // branches.
        return index == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : SubMesh{};
    }
    return index < subMeshes.size() ? subMeshes[index] : SubMesh{};
}

// Fits the bounds to the positions.
void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        _bounds = Bounds();
        return;
    }
    // Seeded from a real vertex, not from zero, which would stretch the box to the origin: x
    // values 4 to 6 give centre 5 and extent 1, not a box from 0 to 6.
    glm::vec3 lo = positions.front();
    glm::vec3 hi = positions.front();
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

// Averages the face normals around each vertex, weighted by triangle area.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    // Written as i + 2 < size so that an empty list cannot underflow the unsigned size; an
    // incomplete last triangle is skipped.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i];
        const std::uint32_t b = indices[i + 1];
        const std::uint32_t c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            continue; // Validate reports it; a bad index must not write out of the list
        }
        // Its length is twice the triangle's area, which weights big faces more.
        const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // Sums that cancel out or come only from degenerate triangles also take +Y, since dividing
        // by a near-zero length would give unusable values.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

// Adds the other mesh as a new sub-mesh of this one.
void Mesh::Append(const Mesh& other) {
    // Taken before positions grows: with 4 vertices here, the other mesh's index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The implicit whole-list run must become explicit before another is added, or the old
    // triangles would belong to no sub-mesh. With 36 indices here and 6 appended, the runs are {0,
    // 36} and {36, 6}.
    if (subMeshes.empty() && !indices.empty()) {
        subMeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    }
    // Unlike colours and uvs, normals are not back-filled: a mesh with vertices but no normals
    // stays without them, and the other's are dropped.
    const bool withNormals = !normals.empty() || positions.empty();
    const bool withColors = !colors.empty() || !other.colors.empty();
    const bool withUvs = !uvs.empty() || !other.uvs.empty();
    if (withColors && colors.empty()) {
        colors.assign(positions.size(), Color::White());
    }
    if (withUvs && uvs.empty()) {
        uvs.assign(positions.size(), glm::vec2(0.0f));
    }
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    if (withNormals) {
        if (other.normals.size() == other.positions.size()) {
            normals.insert(normals.end(), other.normals.begin(), other.normals.end());
        } else {
            // positions already holds the appended vertices, so resizing to its length fills just
            // the new tail.
            normals.resize(positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    if (withColors) {
        if (other.colors.size() == other.positions.size()) {
            colors.insert(colors.end(), other.colors.begin(), other.colors.end());
        } else {
            colors.resize(positions.size(), Color::White());
        }
    }
    if (withUvs) {
        if (other.uvs.size() == other.positions.size()) {
            uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
        } else {
            uvs.resize(positions.size(), glm::vec2(0.0f));
        }
    }
    const auto start = static_cast<std::uint32_t>(indices.size());
    for (std::uint32_t index : other.indices) {
        indices.push_back(base + index);
    }
    // The other mesh's own cuts are not carried over; its triangles become a single run, even an
    // empty one.
    subMeshes.push_back({start, static_cast<std::uint32_t>(other.indices.size())});
    RecalculateBounds();
}

// Checks that the lists agree: sizes, whole triangles, indices in range, runs inside the list.
std::string Mesh::Validate() const {
    const std::size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) {
        return "mesh \"" + _name + "\" has " + std::to_string(normals.size()) + " normals for " +
               std::to_string(n) + " vertices";
    }
    if (!colors.empty() && colors.size() != n) {
        return "mesh \"" + _name + "\" has " + std::to_string(colors.size()) + " colours for " +
               std::to_string(n) + " vertices";
    }
    if (!uvs.empty() && uvs.size() != n) {
        return "mesh \"" + _name + "\" has " + std::to_string(uvs.size()) + " uvs for " +
               std::to_string(n) + " vertices";
    }
    if (indices.size() % 3 != 0) {
        return "mesh \"" + _name + "\" has an index count that is not a multiple of 3";
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n) {
            return "mesh \"" + _name + "\" index " + std::to_string(i) + " is " +
                   std::to_string(indices[i]) + ", past the " + std::to_string(n) + " vertices";
        }
    }
    for (std::size_t i = 0; i < subMeshes.size(); ++i) {
        const SubMesh& s = subMeshes[i];
        // The start is widened before the addition so that, with a 64-bit size_t, start 4294967295
        // plus count 3 fails the check instead of wrapping to 2.
        if (s.indexCount % 3 != 0 ||
            static_cast<std::size_t>(s.indexStart) + s.indexCount > indices.size()) {
            return "mesh \"" + _name + "\" sub-mesh " + std::to_string(i) +
                   " lies outside the index list or cuts a triangle";
        }
    }
    return {};
}

// The name is kept.
void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    subMeshes.clear();
    _bounds = Bounds();
}

} // namespace engine
