/*
 * Sweeps a rectangular cross-section along a path and joins the sections into a mesh. The path is
 * first sampled into sections, each with four corners and its own axes; then each of the four
 * faces becomes a strip of quads through all sections. Triangles for the driving surface and for
 * the rest are gathered in two index lists and joined at the end, which makes the two sub-meshes
 * contiguous ranges. Faces do not share vertices, so the edges between them stay hard.
 */
#include "engine/path/RoadMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

void RoadSettings::Reflect(Reflector& r) {
    r.Field("width", width);
    r.Field("thickness", thickness);
    r.Field("spacing", spacing);
    r.Field("uvTiling", uvTiling);
}

namespace {

// One slice of the road. The corners run round the box in order, so the pairs 0-1, 1-2, 2-3 and
// 3-0 are the top, right, bottom and left faces, each with its normal pointing outward.
struct Section {
    glm::vec3 corners[4]; // top left, top right, bottom right, bottom left
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec3 up;
    float distance;
};

// Adds the quads between corner a and corner b of every section; their normals point along
// cross(forward, b - a), outward for corners taken round the section in order.
void AddStrip(Mesh& mesh, std::vector<std::uint32_t>& indices, const std::vector<Section>& sections,
              int a, int b, float uvTiling) {
    // Earlier strips are already in the mesh, so this strip's indices start from the current
    // vertex count.
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Section& s : sections) {
        const glm::vec3 across = s.corners[b] - s.corners[a];
        const glm::vec3 normal = glm::normalize(glm::cross(s.forward, across));
        const float v = s.distance / uvTiling;
        for (int side = 0; side < 2; ++side) {
            mesh.positions.push_back(s.corners[side == 0 ? a : b]);
            mesh.normals.push_back(normal);
            mesh.uvs.emplace_back(static_cast<float>(side), v);
            mesh.colors.push_back(Color::White());
        }
    }
    // Vertices alternate between a and b, so section i owns first + 2i and first + 2i + 1. The
    // triangle ai, aj, bi turns from forward towards across, which puts its front on the same side
    // as the stored normal.
    for (std::uint32_t i = 0; i + 1 < sections.size(); ++i) {
        const std::uint32_t ai = first + 2 * i;
        const std::uint32_t bi = ai + 1;
        const std::uint32_t aj = ai + 2;
        const std::uint32_t bj = ai + 3;
        indices.insert(indices.end(), {ai, aj, bi, bi, aj, bj});
    }
}

// A cap gets four vertices of its own, because its normal runs along the road while those of the
// strips point sideways, up or down.
void AddCap(Mesh& mesh, std::vector<std::uint32_t>& indices, const Section& s, bool atStart) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    const glm::vec3 normal = atStart ? -s.forward : s.forward;
    for (int c = 0; c < 4; ++c) {
        mesh.positions.push_back(s.corners[c]);
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(c == 1 || c == 2 ? 1.0f : 0.0f, c < 2 ? 1.0f : 0.0f);
        mesh.colors.push_back(Color::White());
    }
    // Seen from behind the start, corners 0, 1, 2 wind the right way for a face looking back; the
    // far end looks forward and needs the reverse order.
    if (atStart) {
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    } else {
        indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
}

} // namespace

Mesh RoadMesh::Build(const CubicPath& path, const RoadSettings& settings) {
    Mesh mesh("Road");
    const float length = path.length();
    if (length <= 0.0f) {
        mesh.RecalculateBounds();
        return mesh;
    }
    // A spacing too fine for the length (or a path of absurd length) would ask for more
    // sections than memory holds: it is widened to give at most MAX_SECTIONS.
    float spacing = std::max(0.01f, settings.spacing);
    if (length / spacing > static_cast<float>(MAX_SECTIONS - 1)) {
        spacing = length / static_cast<float>(MAX_SECTIONS - 1);
    }
    // The tiling divides the distance to give v, so zero or a negative value is replaced by 1.
    const float tiling = settings.uvTiling > 0.0f ? settings.uvTiling : 1.0f;
    const float halfWidth = 0.5f * std::max(0.0f, settings.width);
    const float thickness = std::max(0.0f, settings.thickness);
    // One section per step plus the closing one: length 10 at spacing 4 gives ceil(2.5) + 1 = 4
    // sections, at 0, 4, 8 and 10. The small subtraction keeps a quotient such as 10.00005 from
    // adding a sliver at the end. A very short path can come out as 1, so the uses below raise it
    // to 2.
    const std::size_t count = static_cast<std::size_t>(std::ceil(length / spacing - 1e-4f)) + 1;

    std::vector<Section> sections;
    sections.reserve(std::max<std::size_t>(count, 2));
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    glm::vec3 lastRight(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 2); ++i) {
        Section s{};
        s.distance = std::min(length, static_cast<float>(i) * spacing);
        // The last section is put exactly at the end, whatever rounding did to i * spacing.
        if (i + 1 >= std::max<std::size_t>(count, 2)) {
            s.distance = length;
        }
        // A closed path's last section is its first: ask for the end without wrapping.
        const glm::vec3 point = path.PointAtDistance(s.distance, EndOfPath::Stop);
        s.forward = path.DirectionAtDistance(s.distance, EndOfPath::Stop);
        // Crossing with world up keeps right horizontal, so the road stays level across. Its
        // squared length nears zero as the path turns vertical, where normalizing would be
        // meaningless; the previous right is horizontal too, so it still fits.
        glm::vec3 right = glm::cross(worldUp, s.forward);
        right = glm::dot(right, right) > 1e-10f ? glm::normalize(right)
                                                : lastRight; // straight up: keep the last
        lastRight = right;
        s.right = right;
        s.up = glm::normalize(glm::cross(s.forward, right));
        const glm::vec3 down = -s.up * thickness;
        s.corners[0] = point - right * halfWidth;
        s.corners[1] = point + right * halfWidth;
        s.corners[2] = s.corners[1] + down;
        s.corners[3] = s.corners[0] + down;
        sections.push_back(s);
    }

    std::vector<std::uint32_t> surface;
    std::vector<std::uint32_t> rest;
    AddStrip(mesh, surface, sections, 0, 1, tiling); // the driving surface
    AddStrip(mesh, rest, sections, 1, 2, tiling);    // right side
    AddStrip(mesh, rest, sections, 2, 3, tiling);    // underside
    AddStrip(mesh, rest, sections, 3, 0, tiling);    // left side
    // A closed road has no open ends. Its last section lies on its first but has its own vertices,
    // so v can run on to the full length there instead of jumping back to 0 within a quad.
    if (!path.closed()) {
        AddCap(mesh, rest, sections.front(), true);
        AddCap(mesh, rest, sections.back(), false);
    }
    mesh.indices = surface;
    mesh.indices.insert(mesh.indices.end(), rest.begin(), rest.end());
    // Each entry is a start and a count in the index list. Four sections of an open road give 18
    // surface indices, then 66 others: 54 for three strips and 12 for two caps.
    mesh.subMeshes = {
        {0, static_cast<std::uint32_t>(surface.size())},
        {static_cast<std::uint32_t>(surface.size()), static_cast<std::uint32_t>(rest.size())}};
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace engine
