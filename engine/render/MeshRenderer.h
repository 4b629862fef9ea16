#pragma once

#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshSource.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace engine {

// Draws one mesh at its object's pose, sub-mesh i with material slot i. Templates name a
// primitive ("Box", "Sphere", ...) in the "mesh" field; code may hand it any mesh. It is the
// object's MeshSource, which a MeshCollider without a mesh reads.
class MeshRenderer : public Renderer, public MeshSource {
public:
    const std::shared_ptr<const Mesh>& mesh() const override { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    Bounds bounds() const override; // the mesh's bounds through the object's pose
    void Reflect(Reflector& reflector) override;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::string _meshName; // the primitive a template named, "" for a mesh set in code
};

} // namespace engine
