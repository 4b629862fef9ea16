/*
 * Holds a mesh together with its name, whether code sets the mesh or a template names a primitive.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Primitives.h"

namespace engine {

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = std::move(mesh);
    // With the mesh's own name stored, a later read that leaves the name unchanged keeps this mesh
    // and skips the lookup.
    _meshName = _mesh ? _mesh->name() : std::string();
}

// Without a mesh the box is a point at the object's position.
Bounds MeshRenderer::bounds() const {
    const Bounds local = _mesh ? _mesh->bounds() : Bounds();
    return local.Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("mesh", _meshName);
    if (r.IsReading()) {
        if (_meshName.empty()) {
            _mesh.reset();
        } else if (!_mesh || _mesh->name() != _meshName) {
            // Reached only when no mesh is held or its name differs; an unknown name leaves the
            // mesh null.
            _mesh = Primitives::Shared(_meshName);
            if (!_mesh) {
                r.Fail("unknown mesh \"" + _meshName +
                       "\" (Box, Sphere, Cylinder, Capsule, Cone, Torus or Plane)");
            }
        }
    }
}

} // namespace engine
