#pragma once

#include "engine/core/Color.h"
#include "engine/geometry/Bounds.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A run of the index list drawn with one material slot.
struct SubMesh {
    std::uint32_t indexStart = 0; // first index of the run in Mesh::indices
    std::uint32_t indexCount = 0; // a multiple of 3: triangles
};

// Triangle geometry as the renderer and the mesh colliders read it: per-vertex positions,
// normals, colours and texture coordinates, one index list cut into sub-meshes (one per
// material slot), and the bounds in the mesh's own space. Plain data, usable headless; the GL
// side uploads it. The per-vertex lists other than positions are either empty or as long as
// positions.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t>
        indices;                    // three per triangle, a b c with cross(b - a, c - a) outward
    std::vector<SubMesh> subMeshes; // empty: the whole index list is one sub-mesh

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(std::size_t index) const; // the whole list for index 0 when not cut

    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    // Bounds from the positions (an empty mesh gets an empty box at the origin).
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of the area-weighted normals of the
    // triangles that use it. Vertices shared by no triangle get +Y.
    void RecalculateNormals();

    // Appends another mesh's vertices and triangles as one new sub-mesh (colours and uvs are
    // filled with white and zero where one side lacks them); the bounds are recalculated.
    void Append(const Mesh& other);

    // Empty string when the lists agree with each other; otherwise what is wrong, for errors.
    std::string Validate() const;

    void Clear();

private:
    std::string _name;
    Bounds _bounds;
};

} // namespace engine
