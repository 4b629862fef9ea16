#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The space a Rotate or Translate is expressed in.
enum class Space { Self, World };

// The pose of a GameObject: position, rotation and scale relative to its parent, and the world
// pose derived from them. Always the first component of its object; the object's parent and
// children are the transform's parent and children.
//
// Frame: Y up, +X right, +Z forward (left-handed). Euler angles are degrees applied about Z,
// then X, then Y; rotating +90 degrees about Y turns +Z into +X. The world pose is cached and
// recomputed on first read after a change of this transform or of an ancestor.
class Transform final : public Component {
public:
    Transform();

    // Local pose, relative to the parent (the world for a root).
    const glm::vec3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const; // degrees, each in [0, 360)
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // World pose.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const; // degrees, each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 lossyScale() const; // the product of the scales up the hierarchy (no shear)

    glm::vec3 forward() const;                   // the local +Z in world space
    glm::vec3 right() const;                     // the local +X in world space
    glm::vec3 up() const;                        // the local +Y in world space
    void SetForward(const glm::vec3& direction); // turns so that +Z points along direction

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& point) const; // local point to world
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const; // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const; // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    // Turns so that forward points at the target and up is as close to worldUp as it can be.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // In Self space the offset turns with the rotation (not scaled); in World space it is as is.
    void Translate(const glm::vec3& offset, Space space = Space::Self);

    // Hierarchy. The object's parent owns the object; setting a parent moves the ownership.
    Transform* parent() const;
    Transform& root();
    // Moves this object under parent (nullptr: a root of its world), at the end of its
    // children. keepWorldPose keeps the world position, rotation and scale; otherwise the local
    // values are kept. Refused (with an error in the log) for a parent inside this object's own
    // tree, a parent in another world, and an object or parent being destroyed.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    void SetParent(Transform& parent, bool keepWorldPose = true) {
        SetParent(&parent, keepWorldPose);
    }
    std::size_t childCount() const;
    Transform* GetChild(std::size_t index) const;    // nullptr when out of range
    Transform* Find(std::string_view path) const;    // child by path, "View/Panel/Button"
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    std::size_t siblingIndex() const;        // position among the parent's children (or the roots)
    void SetSiblingIndex(std::size_t index); // clamped to the last position
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren(); // every child becomes a root, keeping its world pose

    // Changes whenever the world pose of this transform may have changed, also through an
    // ancestor, so that physics and rendering can tell what moved without comparing matrices.
    std::uint64_t poseVersion() const;
    // Moves on whenever the world pose of any transform (of any world) may have changed since it
    // was last read, so that a query can take poses in only when something moved.
    static std::uint64_t worldPoseEpoch() { return s_worldPoseEpoch; }

private:
    friend class GameObject;
    friend class World;

    void Invalidate();    // marks this subtree's world pose out of date
    void Refresh() const; // recomputes the world pose when out of date

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    // The cached world pose: valid while !_dirty. A dirty transform has only dirty
    // descendants, which lets Invalidate stop at the first dirty one.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
    mutable bool _dirty = true;
    mutable std::uint64_t _poseVersion = 0; // moves on each time the world pose is recomputed

    static inline std::uint64_t s_worldPoseEpoch = 0; // main thread only
};

} // namespace engine
