/*
 * Places rigid mesh parts on bones and measures the box around them. Each part stores a bone index
 * and an offset, from templates through Reflect or from code through AddPart. PartMatrix joins the
 * two into a world pose, and bounds() relies on it to skip parts that cannot be drawn.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Primitives.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

void SkinnedPart::Reflect(Reflector& r) {
    r.Field("mesh", mesh);
    r.Field("bone", bone);
    r.Field("materialSlot", materialSlot);
    r.Field("position", position);
    r.Field("rotation", rotation);
    r.Field("scale", scale);
    // A mesh already resolved under this name is kept, which also preserves one set by code.
    // Clearing the name of a named mesh drops it without a failure.
    if (r.IsReading() && (!resolved || resolved->name() != mesh)) {
        resolved = mesh.empty() ? nullptr : Primitives::Shared(mesh);
        if (!mesh.empty() && !resolved) {
            r.Fail("unknown mesh \"" + mesh + "\"");
        }
    }
}

glm::mat4 SkinnedPart::offset() const {
    // The product applies right to left: scale, rotate, move. With scale 2, no rotation and
    // position (1, 0, 0), the point (1, 0, 0) lands at (3, 0, 0).
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

Transform* SkinnedMeshRenderer::bone(std::size_t index) const {
    return index < _bones.size() ? _bones[index].get() : nullptr;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    _bones.clear();
    // The list keeps its length and order, null entries included, because parts refer to bones by
    // index.
    _bones.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        _bones[i].Set(bones[i]);
    }
}

// Splits the offset into position, rotation and scale, as the designer fields hold it.
void SkinnedMeshRenderer::AddPart(std::shared_ptr<const Mesh> mesh, int bone,
                                  const glm::mat4& offset, int materialSlot) {
    SkinnedPart part;
    // The name has to be read before the move below empties the pointer.
    part.mesh = mesh ? mesh->name() : std::string();
    part.resolved = std::move(mesh);
    part.bone = bone;
    part.materialSlot = materialSlot;
    glm::vec3 skew;
    glm::vec4 perspective;
    // Skew and perspective are dropped, so offset() rebuilds only the position, rotation and
    // scale.
    glm::decompose(offset, part.scale, part.rotation, part.position, skew, perspective);
    _parts.push_back(std::move(part));
}

bool SkinnedMeshRenderer::PartMatrix(std::size_t index, glm::mat4& world) const {
    if (index >= _parts.size()) {
        return false;
    }
    const SkinnedPart& part = _parts[index];
    const Transform* b = part.bone >= 0 ? bone(static_cast<std::size_t>(part.bone)) : nullptr;
    // On false the caller's matrix stays unwritten, so it must not be used.
    if (b == nullptr || !part.resolved) {
        return false;
    }
    world = b->localToWorldMatrix() * part.offset();
    return true;
}

Bounds SkinnedMeshRenderer::bounds() const {
    Bounds total;
    bool any = false;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        glm::mat4 world;
        if (!PartMatrix(i, world)) {
            continue;
        }
        const Bounds b = _parts[i].resolved->bounds().Transformed(world);
        if (any) {
            total.Encapsulate(b);
        } else {
            // The first drawable part replaces the default box, which therefore does not enter the
            // union.
            total = b;
            any = true;
        }
    }
    if (!any) {
        total.center = transform().position();
    }
    return total;
}

void SkinnedMeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("rootBone", _rootBone);
    r.Field("bones", _bones);
    r.Field("parts", _parts);
}

} // namespace engine
