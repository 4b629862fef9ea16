#pragma once

#include "engine/physics/Collider.h"

#include <memory>
#include <string>

namespace engine {

class Mesh;

// A collider shaped like a mesh: the convex hull of its vertices (for bodies and triggers), or
// the triangles themselves, which only a static collider may be (roads, terrain). A triangle
// mesh gets its internal edges smoothed, so that a body sliding across the seams between
// triangles is not kicked by their edges. Without a mesh it takes the mesh of the first
// MeshSource on its object (a MeshRenderer) when enabled.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    bool convex() const { return _convex; }
    void SetConvex(bool convex);

    Bounds bounds() const override;
    bool Contains(const glm::vec3& point) const override;
    void OnEnable() override;
    void Reflect(Reflector& reflector) override;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::string _meshName; // a primitive named by a template
    bool _convex = false;
};

} // namespace engine
