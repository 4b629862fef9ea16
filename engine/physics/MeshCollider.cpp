#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshSource.h"
#include "engine/geometry/Primitives.h"

#include <glm/common.hpp>

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = std::move(mesh);
    _meshName = _mesh ? _mesh->name() : std::string();
    MarkShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    MarkShapeChanged();
}

Bounds MeshCollider::bounds() const {
    const Bounds local = _mesh ? _mesh->bounds() : Bounds();
    return local.Transformed(transform().localToWorldMatrix());
}

// The convex case is judged by the mesh's box, which is exact for boxes and close for the
// rounded primitives; a triangle mesh is a surface and has no inside.
bool MeshCollider::Contains(const glm::vec3& point) const {
    if (!_convex || !_mesh) {
        return false;
    }
    const glm::vec3 local = transform().InverseTransformPoint(point);
    return _mesh->bounds().Contains(local);
}

void MeshCollider::OnEnable() {
    if (!_mesh) {
        if (auto* source = GetComponent<MeshSource>(); source && source->mesh()) {
            _mesh = source->mesh();
        }
    }
    Collider::OnEnable();
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("convex", _convex);
    r.Field("mesh", _meshName);
    if (r.IsReading() && !_meshName.empty() && (!_mesh || _mesh->name() != _meshName)) {
        _mesh = Primitives::Shared(_meshName);
        if (!_mesh) {
            r.Fail("unknown mesh \"" + _meshName + "\"");
        }
    }
}

} // namespace engine
