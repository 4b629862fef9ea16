/*
 * Builds the triangle lists of graphics and cuts them to convex regions. Quads and triangles go
 * through AddConvex, which appends corners and fan indices, so the shapes share one winding and
 * index scheme. Clipping takes each triangle in turn, trims it against the region's edges one
 * after another and adds what is left to a new mesh; the source mesh is not changed.
 */
#include "engine/ui/UiMesh.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// Twice the signed area of a, b, p: positive when p lies left of a -> b, zero on the line. For a
// (0,0), b (1,0), p (0,1) it gives 1.
float Side(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// One edge of Sutherland-Hodgman: what of the polygon lies left of a -> b.
std::vector<UiMeshVertex> ClipEdge(const std::vector<UiMeshVertex>& polygon, glm::vec2 a,
                                   glm::vec2 b) {
    std::vector<UiMeshVertex> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const UiMeshVertex& cur = polygon[i];
        const UiMeshVertex& next = polygon[(i + 1) % n];
        const float sc = Side(a, b, cur.position);
        const float sn = Side(a, b, next.position);
        if (sc >= 0.0f) {
            out.push_back(cur);
        }
        // The signs differ here, so sc - sn cannot be zero. With sc 3 and sn -1 the crossing lies
        // at t = 3/4 of the way from cur to next.
        if ((sc >= 0.0f) != (sn >= 0.0f)) {
            const float t = sc / (sc - sn);
            out.push_back({cur.position + (next.position - cur.position) * t,
                           cur.uv + (next.uv - cur.uv) * t,
                           Color::LerpUnclamped(cur.color, next.color, t)});
        }
    }
    return out;
}

} // namespace

void UiMesh::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                     const Color& color) {
    const UiMeshVertex quad[4] = {{{min.x, min.y}, {uvMin.x, uvMin.y}, color},
                                  {{max.x, min.y}, {uvMax.x, uvMin.y}, color},
                                  {{max.x, max.y}, {uvMax.x, uvMax.y}, color},
                                  {{min.x, max.y}, {uvMin.x, uvMax.y}, color}};
    AddConvex(quad);
}

void UiMesh::AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c) {
    const UiMeshVertex tri[3] = {a, b, c};
    AddConvex(tri);
}

void UiMesh::AddConvex(std::span<const UiMeshVertex> polygon) {
    if (polygon.size() < 3) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon.begin(), polygon.end());
    // Four corners give (0,1,2) and (0,2,3), each offset by base, as the mesh may already hold
    // vertices.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
}

UiMesh UiMesh::ClippedTo(std::span<const glm::vec2> region) const {
    UiMesh out;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::vector<UiMeshVertex> polygon = {vertices[indices[t]], vertices[indices[t + 1]],
                                             vertices[indices[t + 2]]};
        // Triangles may come either way round; clip them counter-clockwise.
        if (Side(polygon[0].position, polygon[1].position, polygon[2].position) < 0.0f) {
            std::swap(polygon[1], polygon[2]);
        }
        for (std::size_t e = 0; e < region.size() && polygon.size() >= 3; ++e) {
            polygon = ClipEdge(polygon, region[e], region[(e + 1) % region.size()]);
        }
        // What only touches the region (a point or an edge) is left out.
        float twiceArea = 0.0f;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::vec2 a = polygon[i].position;
            const glm::vec2 b = polygon[(i + 1) % polygon.size()].position;
            twiceArea += a.x * b.y - b.x * a.y;
        }
        // The polygon is counter-clockwise by now, so a real remainder has positive area; an
        // emptied one sums to zero.
        if (twiceArea > 1e-6f) {
            out.AddConvex(polygon);
        }
    }
    return out;
}

UiMesh UiMesh::ClippedToAny(const std::vector<std::vector<glm::vec2>>& regions) const {
    UiMesh out;
    for (const auto& region : regions) {
        const UiMesh part = ClippedTo(region);
        // Indices of a part count from its own first vertex, so they shift by what earlier regions
        // added. Where regions overlap, the shared area is there twice.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (std::uint32_t index : part.indices) {
            out.indices.push_back(base + index);
        }
    }
    return out;
}

} // namespace engine
