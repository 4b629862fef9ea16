/*
 * Cuts the object's mesh by a plane given in its own space when the component starts, then records
 * what came out. Start turns the plane into world space, has MeshSlicer build the two halves and
 * measures them into the result that DumpState later returns. The source is hidden last, and only
 * after a successful cut.
 */
#include "engine/mesh/SliceOnStart.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshMeasure.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace engine {

void SliceOnStart::Reflect(Reflector& r) {
    r.Field("planePoint", planePoint);
    r.Field("planeNormal", planeNormal);
    r.Field("cutColor", cutColor);
    r.Field("addBodies", addBodies);
    r.Field("hideSource", hideSource);
}

void SliceOnStart::Start() {
    const Transform& t = transform();
    auto cut = std::make_shared<Material>("Standard");
    cut->SetColor(cutColor);
    // The inverse transpose keeps the normal perpendicular to the plane under uneven scale. With
    // scale (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the in-plane
    // direction (1, -1, 0), which becomes (2, -1, 0).
    const glm::vec3 worldNormal =
        glm::transpose(glm::inverse(glm::mat3(t.localToWorldMatrix()))) * planeNormal;
    const SlicedObjects pieces = MeshSlicer::SliceObject(gameObject(), t.TransformPoint(planePoint),
                                                         worldNormal, cut, addBodies);
    _result = {{"sliced", pieces.upper != nullptr}};
    if (pieces.upper == nullptr) {
        return;
    }
    const auto describe = [](GameObject& piece) {
        const Mesh& mesh = *piece.GetComponent<MeshRenderer>()->mesh();
        // Volume is measured on the unscaled mesh, so the product of the axes converts it: scale
        // (2, 1, 1) doubles it.
        const glm::vec3 scale = piece.transform().lossyScale();
        return nlohmann::json{{"name", piece.name()},
                              {"volume", MeshMeasure::Volume(mesh) * scale.x * scale.y * scale.z},
                              {"closed", MeshMeasure::IsClosed(mesh)},
                              {"triangles", mesh.triangleCount()}};
    };
    const glm::vec3 scale = t.lossyScale();
    _result["sourceVolume"] =
        MeshMeasure::Volume(*GetComponent<MeshRenderer>()->mesh()) * scale.x * scale.y * scale.z;
    _result["upper"] = describe(*pieces.upper);
    _result["lower"] = describe(*pieces.lower);
    if (hideSource) {
        gameObject().SetActive(false);
    }
}

nlohmann::json SliceOnStart::DumpState() const {
    return _result;
}

void RegisterMeshComponents() {
    RegisterComponent<SliceOnStart>("SliceOnStart");
}

} // namespace engine
