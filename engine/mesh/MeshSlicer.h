#pragma once

#include "engine/geometry/Mesh.h"

#include <memory>

#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Material;

// The two pieces of a mesh cut by a plane. The upper piece lies on the side the plane's normal
// points to. Each piece keeps the source's sub-meshes (the triangles of each, clipped) and gets
// one more sub-mesh, last, for the cut face, which closes it: a closed source gives closed
// pieces whose volumes add up to the source's.
struct SlicedMesh {
    bool cut = false; // the plane went through the mesh; otherwise one piece holds it all
    Mesh upper;
    Mesh lower;
};

// The two objects made by slicing an object.
struct SlicedObjects {
    GameObject* upper = nullptr;
    GameObject* lower = nullptr;
};

// Cuts meshes and mesh objects in two along a plane: walls that break into falling halves.
//
// Triangles crossing the plane are split at it (positions, normals, colours and uvs are
// interpolated along the cut edges), and the outline of the cut on each piece is filled: the
// edges where triangles were split are joined into closed loops and each loop is triangulated
// (ear clipping in the plane), facing out of its piece, with planar uvs. Loops are filled as
// simple polygons: a cut that leaves a hole inside a face (slicing a ring through its flat side)
// fills the hole too.
class MeshSlicer {
public:
    // planePoint and planeNormal are in the mesh's own space; the normal need not be unit length.
    // A mesh whose lists do not agree (Mesh::Validate) is not cut: two empty pieces, with a
    // warning.
    static SlicedMesh Slice(const Mesh& mesh, const glm::vec3& planePoint,
                            const glm::vec3& planeNormal);

    // Cuts the mesh of source's MeshRenderer by a world-space plane into two new objects beside
    // it (same parent, pose, layer and tag; named "<name> Upper" and "<name> Lower"), each drawn
    // with the source's materials and cutMaterial on the cut face (the source's first material
    // when null). With addBodies each also gets a Rigidbody and a convex MeshCollider of its own
    // mesh. The source is left as it is: the caller hides or destroys it. Gives two nulls, with
    // a warning, when source has no mesh or the plane misses it.
    static SlicedObjects SliceObject(GameObject& source, const glm::vec3& worldPoint,
                                     const glm::vec3& worldNormal,
                                     std::shared_ptr<Material> cutMaterial = nullptr,
                                     bool addBodies = false);
};

} // namespace engine
