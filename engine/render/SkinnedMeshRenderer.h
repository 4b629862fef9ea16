#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

// One rigid piece of a model: a mesh fastened to a bone with an offset, so that the piece
// follows the bone wherever the animation or the ragdoll takes it.
struct SkinnedPart {
    std::string mesh;         // primitive name, as templates write it
    int bone = 0;             // index into the renderer's bones
    int materialSlot = 0;     // which of the renderer's materials draws it
    glm::vec3 position{0.0f}; // offset in the bone's space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    std::shared_ptr<const Mesh> resolved; // the mesh itself (from the name, or set in code)

    void Reflect(Reflector& reflector);
    glm::mat4 offset() const; // the part's pose relative to its bone
};

// Draws a model made of rigid parts bound to bones (the game's characters are built so). Each
// part's world pose is its bone's pose times the part's offset; a part whose bone is missing
// or destroyed is not drawn and does not count in the bounds.
class SkinnedMeshRenderer : public Renderer {
public:
    std::size_t boneCount() const { return _bones.size(); }
    Transform* bone(std::size_t index) const; // null when out of range or destroyed
    void SetBones(const std::vector<Transform*>& bones);
    Transform* rootBone() const { return _rootBone.get(); }
    void SetRootBone(Transform* bone) { _rootBone.Set(bone); }

    const std::vector<SkinnedPart>& parts() const { return _parts; }
    // Adds a part; the mesh may be any mesh (the name is taken from it).
    void AddPart(std::shared_ptr<const Mesh> mesh, int bone,
                 const glm::mat4& offset = glm::mat4(1.0f), int materialSlot = 0);
    void ClearParts() { _parts.clear(); }
    // The world pose of a part now, or false when its bone is gone or its mesh missing.
    bool PartMatrix(std::size_t part, glm::mat4& world) const;

    Bounds bounds() const override; // union of the drawn parts; the object's position if none
    void Reflect(Reflector& reflector) override;

private:
    std::vector<ObjectRef<Transform>> _bones;
    ObjectRef<Transform> _rootBone;
    std::vector<SkinnedPart> _parts;
};

} // namespace engine
