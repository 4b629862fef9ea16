/*
 * Cuts a triangle mesh by a plane into an upper and a lower mesh, each closed with a cap, and can
 * turn a scene object into two such pieces. Slice feeds every triangle to a Cutter, which sorts it
 * to one side or splits it and notes the directed edge left on the plane. Finish then joins those
 * edges into loops, fills them by ear clipping and adds the cap as one more sub-mesh, so it must
 * come after the last triangle and only once, as it moves the meshes out. SliceObject brings a
 * world plane into mesh space, calls Slice and builds the two objects, leaving the source object
 * in place.
 */
#include "engine/mesh/MeshSlicer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

// Orders by x, then y, then z, so (0,5,0) comes before (1,0,0). The order depends on positions
// alone, not on vertex indices, which is what Cut needs.
bool PositionLess(const glm::vec3& a, const glm::vec3& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

// One piece being built: its vertex lists, the triangles of each source sub-mesh and the
// directed cut edges its cap must close.
struct Piece {
    Mesh mesh;
    // One index list per source sub-mesh, in the same order; Finish appends the cap's list as the
    // last one. The lists stay apart until then because triangles of different sub-meshes may add
    // to them in turn.
    std::vector<std::vector<std::uint32_t>> subMeshes;
    std::map<std::uint32_t, std::uint32_t> copied; // source vertex -> piece vertex
    // The key holds the smaller index first, so edge 7-3 and edge 3-7 find the same vertex.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t>
        cuts;                                              // source edge -> piece vertex
    std::vector<std::pair<glm::vec3, glm::vec3>> capEdges; // the cap's own edges, directed
};

// Holds the state of one cut. The source is kept by reference and must outlive the cutter, and the
// normal must have unit length for Distance to be a true distance.
class Cutter {
public:
    Cutter(const Mesh& source, const glm::vec3& point, const glm::vec3& normal)
        : _source(source), _point(point), _normal(normal) {
        // An optional vertex list is carried over only when it has one entry per position. Copy
        // and Cut both go by these flags, so in each piece such a list grows in step with the
        // positions.
        _hasNormals = source.normals.size() == source.positions.size();
        _hasColors = source.colors.size() == source.positions.size();
        _hasUvs = source.uvs.size() == source.positions.size();
        _pieces[0].subMeshes.resize(source.subMeshCount());
        _pieces[1].subMeshes.resize(source.subMeshCount());
    }

    // Signed distance from the plane: positive on the side the normal points to.
    float Distance(std::uint32_t v) const {
        return glm::dot(_source.positions[v] - _point, _normal);
    }
    // A vertex exactly on the plane counts as below, so every vertex has one side and a triangle
    // is either whole or split one against two.
    bool Above(std::uint32_t v) const { return Distance(v) > 0.0f; }

    // Returns the piece's own index for a source vertex, adding it with its attributes on first
    // use. The new index is the position count before the push, and later triangles get the same
    // index back, so shared vertices stay shared.
    std::uint32_t Copy(Piece& piece, std::uint32_t v) {
        auto [it, added] =
            piece.copied.emplace(v, static_cast<std::uint32_t>(piece.mesh.positions.size()));
        if (added) {
            piece.mesh.positions.push_back(_source.positions[v]);
            if (_hasNormals) {
                piece.mesh.normals.push_back(_source.normals[v]);
            }
            if (_hasColors) {
                piece.mesh.colors.push_back(_source.colors[v]);
            }
            if (_hasUvs) {
                piece.mesh.uvs.push_back(_source.uvs[v]);
            }
        }
        return it->second;
    }

    // The point where edge a-b crosses the plane, worked out from the endpoints in a fixed order
    // so that faces sharing the edge (through different vertices at the same places) get the
    // very same point, which is what joins their cut edges into loops.
    std::uint32_t Cut(Piece& piece, std::uint32_t a, std::uint32_t b) {
        const auto edge = std::minmax(a, b);
        auto found = piece.cuts.find({edge.first, edge.second});
        if (found != piece.cuts.end()) {
            return found->second;
        }
        // The cache above goes by index, but the arithmetic below goes by position. Two faces that
        // meet at a seam with separate vertices therefore run the same sum from the same end and
        // round alike.
        std::uint32_t p = a;
        std::uint32_t q = b;
        if (PositionLess(_source.positions[q], _source.positions[p])) {
            std::swap(p, q);
        }
        const float dp = Distance(p);
        const float dq = Distance(q);
        // The share of the way from p to q at which the distance reaches zero. With distances 1
        // and -3 it is 1 / (1 + 3) = 0.25, a quarter of the way. The ends lie on different sides,
        // so it stays between 0 and 1.
        const float t = dp == dq ? 0.0f : dp / (dp - dq);
        const std::uint32_t index = static_cast<std::uint32_t>(piece.mesh.positions.size());
        piece.mesh.positions.push_back(_source.positions[p] +
                                       (_source.positions[q] - _source.positions[p]) * t);
        if (_hasNormals) {
            const glm::vec3 n = _source.normals[p] + (_source.normals[q] - _source.normals[p]) * t;
            // A blend of two unit normals is shorter than one and is scaled back to unit length.
            // Opposite normals cancel to zero halfway, and p's normal then stands in to avoid
            // dividing by zero.
            const float len = glm::length(n);
            piece.mesh.normals.push_back(len > 0.0f ? n / len : _source.normals[p]);
        }
        if (_hasColors) {
            piece.mesh.colors.push_back(
                Color::LerpUnclamped(_source.colors[p], _source.colors[q], t));
        }
        if (_hasUvs) {
            piece.mesh.uvs.push_back(_source.uvs[p] + (_source.uvs[q] - _source.uvs[p]) * t);
        }
        piece.cuts.emplace(std::make_pair(edge.first, edge.second), index);
        return index;
    }

    // Sends a triangle to the piece on its side, or splits it into one triangle for the side with
    // a single corner and two for the side with a pair. Every output triangle keeps the source
    // winding and sub-mesh.
    void Triangle(std::size_t subMesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const bool above[3] = {Above(a), Above(b), Above(c)};
        if (above[0] == above[1] && above[1] == above[2]) {
            Piece& piece = _pieces[above[0] ? 0 : 1];
            auto& list = piece.subMeshes[subMesh];
            list.insert(list.end(), {Copy(piece, a), Copy(piece, b), Copy(piece, c)});
            return;
        }
        _cut = true;
        // Turn the corners so that the first one is alone on its side, keeping the winding.
        std::uint32_t v[3] = {a, b, c};
        // The corners are not all on one side here, so exactly one differs from the other two; if
        // it is neither the first nor the second, it is the third. With lone = 1, the rotation
        // turns a, b, c into b, c, a.
        int lone = above[0] != above[1] && above[0] != above[2]
                       ? 0
                       : (above[1] != above[0] && above[1] != above[2] ? 1 : 2);
        std::rotate(v, v + lone, v + 3);
        Piece& alone = _pieces[Above(v[0]) ? 0 : 1];
        Piece& pair = _pieces[Above(v[0]) ? 1 : 0];

        const std::uint32_t l0 = Copy(alone, v[0]);
        // Each piece makes its own vertex for the cut point, since indices belong to one piece's
        // lists. Both pieces still get equal positions, because Cut works from the same source
        // ends.
        const std::uint32_t l01 = Cut(alone, v[0], v[1]);
        const std::uint32_t l20 = Cut(alone, v[2], v[0]);
        auto& loneList = alone.subMeshes[subMesh];
        loneList.insert(loneList.end(), {l0, l01, l20});
        // The triangle's cut edge runs l01 -> l20; the cap of this piece runs back along it.
        alone.capEdges.emplace_back(alone.mesh.positions[l20], alone.mesh.positions[l01]);

        // The pair's side is the quad p01, p1, p2, p20, split along p01-p2. Its cut edge runs p20
        // -> p01, so the cap edge goes p01 -> p20, opposite to the one of the lone piece.
        const std::uint32_t p01 = Cut(pair, v[0], v[1]);
        const std::uint32_t p1 = Copy(pair, v[1]);
        const std::uint32_t p2 = Copy(pair, v[2]);
        const std::uint32_t p20 = Cut(pair, v[2], v[0]);
        auto& pairList = pair.subMeshes[subMesh];
        pairList.insert(pairList.end(), {p01, p1, p2, p01, p2, p20});
        pair.capEdges.emplace_back(pair.mesh.positions[p01], pair.mesh.positions[p20]);
    }

    // Caps both pieces, packs their index lists into one index buffer with a range per sub-mesh,
    // and hands the meshes over.
    SlicedMesh Finish() {
        SlicedMesh result;
        result.cut = _cut;
        for (int i = 0; i < 2; ++i) {
            Piece& piece = _pieces[i];
            std::vector<std::uint32_t> cap;
            if (_cut) {
                // The upper piece lies on the normal's side, so its cap looks back against the
                // normal, and the lower piece's cap looks along it.
                Cap(piece, i == 0 ? -_normal : _normal, cap);
            }
            // The cap's list is added even when it is empty, so a piece has one sub-mesh more than
            // the source and the earlier sub-mesh numbers stay valid. SliceObject lines up its
            // materials with this.
            piece.subMeshes.push_back(std::move(cap));
            Mesh& mesh = piece.mesh;
            mesh.subMeshes.clear();
            for (const auto& list : piece.subMeshes) {
                // The range starts at the index count so far, so it has to be recorded before the
                // list is appended. Lists of 6 and 9 indices give the ranges (0, 6) and (6, 9).
                mesh.subMeshes.push_back({static_cast<std::uint32_t>(mesh.indices.size()),
                                          static_cast<std::uint32_t>(list.size())});
                mesh.indices.insert(mesh.indices.end(), list.begin(), list.end());
            }
            mesh.SetName(_source.name() + (i == 0 ? " Upper" : " Lower"));
            mesh.RecalculateBounds();
        }
        result.upper = std::move(_pieces[0].mesh);
        result.lower = std::move(_pieces[1].mesh);
        return result;
    }

private:
    // Joins the piece's cut edges into loops and fills each, facing `outward`. Ends are matched
    // within a small tolerance: primitive meshes close their seams with vertices that sit a
    // rounding error apart (the sine of a full turn is not quite 0).
    void Cap(Piece& piece, const glm::vec3& outward, std::vector<std::uint32_t>& cap) {
        const std::vector<std::pair<glm::vec3, glm::vec3>>& edges = piece.capEdges;
        float extent = 0.0f;
        for (const auto& edge : edges) {
            extent = std::max(
                {extent, std::abs(edge.first.x), std::abs(edge.first.y), std::abs(edge.first.z)});
        }
        // Grows with the size of the coordinates, as float rounding does: with a largest
        // coordinate of 9 it is 0.0001.
        const float tolerance = 1e-5f * (1.0f + extent);
        const auto same = [tolerance](const glm::vec3& a, const glm::vec3& b) {
            return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
                   std::abs(a.z - b.z) <= tolerance;
        };
        const glm::vec3 n = glm::normalize(outward);
        // The helper axis must not be nearly parallel to n, or the cross product would shrink
        // towards zero. For n = (0,1,0) the tangent is (0,0,1) and the bitangent (1,0,0), so an
        // outline that turns counter-clockwise seen from outside has positive area in these
        // coordinates.
        const glm::vec3 helper = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 tangent = glm::normalize(glm::cross(helper, n));
        const glm::vec3 bitangent = glm::cross(n, tangent);
        std::vector<bool> used(edges.size(), false);
        for (std::size_t start = 0; start < edges.size(); ++start) {
            // An edge of no length arises when a split triangle has its lone corner on the plane,
            // as both cut points fall on that corner. Such an edge leads nowhere and is left out,
            // here and in the search below.
            if (used[start] || same(edges[start].first, edges[start].second)) {
                continue;
            }
            std::vector<glm::vec3> loop;
            std::size_t current = start;
            bool closed = false;
            while (true) {
                used[current] = true;
                // Only the start of each edge is stored, since its end is the start of the next
                // one. Closing on the first edge's start therefore adds no duplicate corner.
                loop.push_back(edges[current].first);
                const glm::vec3& next = edges[current].second;
                if (same(next, edges[start].first)) {
                    closed = true;
                    break;
                }
                std::size_t found = edges.size();
                for (std::size_t i = 0; i < edges.size(); ++i) {
                    if (!used[i] && same(edges[i].first, next) &&
                        !same(edges[i].first, edges[i].second)) {
                        found = i;
                        break;
                    }
                }
                if (found == edges.size()) {
                    break; // an open mesh leaves an open outline: nothing to fill
                }
                current = found;
            }
            if (closed && loop.size() >= 3) {
                Fill(piece.mesh, loop, n, tangent, bitangent, cap);
            }
        }
    }

    // Ear clipping in the plane's coordinates; the loop already turns the right way round for
    // its piece, so triangles keep its order.
    static void Fill(Mesh& mesh, const std::vector<glm::vec3>& loop, const glm::vec3& normal,
                     const glm::vec3& tangent, const glm::vec3& bitangent,
                     std::vector<std::uint32_t>& cap) {
        // The cap gets its own vertices instead of sharing those of the sides, so it can have a
        // flat normal and a sharp rim. Loop corner k becomes mesh vertex first + k.
        const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
        std::vector<glm::vec2> flat;
        for (const glm::vec3& p : loop) {
            // Each vertex list is either empty or as long as the positions: keep it so.
            const std::size_t before = mesh.positions.size();
            mesh.positions.push_back(p);
            flat.emplace_back(glm::dot(p, tangent), glm::dot(p, bitangent));
            // The list was full before this push if its length equals the old position count. The
            // check for a count above zero keeps an absent list from passing as full on an empty
            // mesh.
            if (mesh.normals.size() == before && before > 0) {
                mesh.normals.push_back(normal);
            }
            if (mesh.uvs.size() == before && before > 0) {
                // Texture coordinates are the plane coordinates themselves, in mesh units, so a
                // texture keeps one scale over the whole cap.
                mesh.uvs.push_back(flat.back());
            }
            if (mesh.colors.size() == before && before > 0) {
                mesh.colors.push_back(Color::White());
            }
        }
        // Twice the signed area by the shoelace sum: a unit square gives 2, or -2 when it runs
        // clockwise. Only the sign is used.
        double area = 0.0;
        for (std::size_t i = 0; i < flat.size(); ++i) {
            const glm::vec2& a = flat[i];
            const glm::vec2& b = flat[(i + 1) % flat.size()];
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        const float turn = area >= 0.0 ? 1.0f : -1.0f;
        // Twice the signed area of triangle a, b, c, flipped for a clockwise loop, so a positive
        // value means a convex corner whichever way the loop runs.
        const auto crossAt = [&](std::size_t a, std::size_t b, std::size_t c) {
            const glm::vec2 u = flat[b] - flat[a];
            const glm::vec2 v = flat[c] - flat[a];
            return (u.x * v.y - u.y * v.x) * turn;
        };
        // The corners not yet clipped, as loop indices in loop order. The neighbours of a corner
        // are found in this list, with wrap-around at both ends.
        std::vector<std::size_t> left(loop.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            left[i] = i;
        }
        // A pass that goes on removes one corner, so a loop of n corners needs at most n - 3
        // passes; the limit of n * n is only a backstop.
        std::size_t guard = 0;
        while (left.size() > 3 && guard < loop.size() * loop.size()) {
            ++guard;
            bool clipped = false;
            for (std::size_t i = 0; i < left.size(); ++i) {
                const std::size_t a = left[(i + left.size() - 1) % left.size()];
                const std::size_t b = left[i];
                const std::size_t c = left[(i + 1) % left.size()];
                if (crossAt(a, b, c) <= 0.0f) {
                    continue; // a reflex or flat corner is no ear
                }
                bool inside = false;
                for (std::size_t k : left) {
                    if (k == a || k == b || k == c) {
                        continue;
                    }
                    // The corner k lies within the candidate ear when it is on the inner side of
                    // all three edges. A point on the border counts as inside, so the ear is
                    // passed over.
                    if (crossAt(a, b, k) >= 0.0f && crossAt(b, c, k) >= 0.0f &&
                        crossAt(c, a, k) >= 0.0f) {
                        inside = true;
                        break;
                    }
                }
                if (inside) {
                    continue;
                }
                cap.insert(cap.end(), {first + static_cast<std::uint32_t>(a),
                                       first + static_cast<std::uint32_t>(b),
                                       first + static_cast<std::uint32_t>(c)});
                // Cutting off the ear removes its tip b and joins a to c. The scan then starts
                // afresh, because the neighbours' angles have changed.
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (!clipped) {
                // Only flat corners remain (points along a straight edge): drop one.
                for (std::size_t i = 0; i < left.size(); ++i) {
                    const std::size_t a = left[(i + left.size() - 1) % left.size()];
                    const std::size_t c = left[(i + 1) % left.size()];
                    if (std::abs(crossAt(a, left[i], c)) <= 1e-12f) {
                        // Removing a flat corner adds no triangle, as it would have no area. The
                        // outline keeps its shape, and the next pass may find an ear.
                        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                        clipped = true;
                        break;
                    }
                }
                if (!clipped) {
                    break;
                }
            }
        }
        // The last three corners form the final triangle, unless they lie on one line. A square
        // thus gives one ear and this triangle, two in all.
        if (left.size() == 3 && crossAt(left[0], left[1], left[2]) > 0.0f) {
            cap.insert(cap.end(), {first + static_cast<std::uint32_t>(left[0]),
                                   first + static_cast<std::uint32_t>(left[1]),
                                   first + static_cast<std::uint32_t>(left[2])});
        }
    }

    const Mesh& _source;
    glm::vec3 _point;
    glm::vec3 _normal;
    // Index 0 is the side the normal points to; Triangle, Finish and the names given to the pieces
    // all rely on this order.
    Piece _pieces[2]; // upper, lower
    bool _hasNormals = false;
    bool _hasColors = false;
    bool _hasUvs = false;
    // Set by the first triangle with corners on both sides. While it is false no caps are built,
    // and one piece holds the whole mesh.
    bool _cut = false;
};

} // namespace

SlicedMesh MeshSlicer::Slice(const Mesh& mesh, const glm::vec3& planePoint,
                             const glm::vec3& planeNormal) {
    // The cutter looks up vertices by the mesh's indices without range checks, so a mesh that
    // Validate finds fault with is turned away first.
    if (const std::string fault = mesh.Validate(); !fault.empty()) {
        Log::Warning("MeshSlicer: cannot cut " + fault);
        return {};
    }
    const float len = glm::length(planeNormal);
    // A normal of zero length cannot be scaled to one, so the plane then faces up the y axis.
    const glm::vec3 normal = len > 0.0f ? planeNormal / len : glm::vec3(0.0f, 1.0f, 0.0f);
    Cutter cutter(mesh, planePoint, normal);
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh sub = mesh.GetSubMesh(s);
        // Takes whole triples only: a range of 8 indices gives two triangles, and the last two
        // indices are ignored.
        for (std::uint32_t i = sub.indexStart; i + 2 < sub.indexStart + sub.indexCount; i += 3) {
            cutter.Triangle(s, mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
    return cutter.Finish();
}

namespace {

// Creates a sibling of the source with the same local pose and scale under the same parent, so the
// piece appears where that part of the source was. Layer and tag are copied too; other components
// are not.
GameObject* MakePiece(GameObject& source, const char* suffix, Mesh mesh,
                      const std::vector<std::shared_ptr<Material>>& materials, bool addBodies) {
    GameObject* parent =
        source.transform().parent() ? &source.transform().parent()->gameObject() : nullptr;
    GameObject* piece = source.world().CreateObject(source.name() + suffix, parent);
    piece->transform().SetLocalPositionAndRotation(source.transform().localPosition(),
                                                   source.transform().localRotation());
    piece->transform().SetLocalScale(source.transform().localScale());
    piece->SetLayer(source.layer());
    piece->SetTag(source.tag());
    // One constant mesh serves both the renderer and the collider, so the geometry is not copied
    // for physics.
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    auto* renderer = piece->AddComponent<MeshRenderer>();
    renderer->SetMesh(shared);
    renderer->SetSharedMaterials(materials);
    if (addBodies) {
        auto* collider = piece->AddComponent<MeshCollider>();
        collider->SetConvex(true);
        collider->SetMesh(shared);
        piece->AddComponent<Rigidbody>();
    }
    return piece;
}

} // namespace

SlicedObjects MeshSlicer::SliceObject(GameObject& source, const glm::vec3& worldPoint,
                                      const glm::vec3& worldNormal,
                                      std::shared_ptr<Material> cutMaterial, bool addBodies) {
    MeshRenderer* renderer = source.GetComponent<MeshRenderer>();
    if (renderer == nullptr || !renderer->mesh()) {
        Log::Warning("MeshSlicer: \"" + source.name() + "\" has no mesh to cut");
        return {};
    }
    const Transform& t = source.transform();
    // The plane in the mesh's space: a normal goes through the transpose of the linear part.
    const glm::vec3 localPoint = t.InverseTransformPoint(worldPoint);
    // This follows from n . (M x) = (transpose(M) n) . x for plane normals. With a scale of
    // (2,1,1), the world normal (1,1,0) becomes (2,1,0) in mesh space. Its length no longer
    // matters, since Slice scales it to one.
    const glm::vec3 localNormal = glm::transpose(glm::mat3(t.localToWorldMatrix())) * worldNormal;
    SlicedMesh pieces = Slice(*renderer->mesh(), localPoint, localNormal);
    if (!pieces.cut) {
        Log::Warning("MeshSlicer: the plane does not cut \"" + source.name() + "\"");
        return {};
    }
    std::vector<std::shared_ptr<Material>> materials = renderer->sharedMaterials();
    const std::size_t sides = renderer->mesh()->subMeshCount();
    // Without a cut material the cap takes the source's first one, or a new default material when
    // the source has none.
    if (!cutMaterial) {
        cutMaterial = materials.empty() ? std::make_shared<Material>() : materials.front();
    }
    // The list must hold exactly one material per source sub-mesh before the cut material goes in,
    // so that this one lands on the cap. Three sub-meshes with materials A, B give A, B, B and
    // then the cut material; surplus materials are dropped.
    materials.resize(sides, materials.empty() ? cutMaterial : materials.back());
    materials.push_back(cutMaterial);
    SlicedObjects result;
    result.upper = MakePiece(source, " Upper", std::move(pieces.upper), materials, addBodies);
    result.lower = MakePiece(source, " Lower", std::move(pieces.lower), materials, addBodies);
    return result;
}

} // namespace engine
