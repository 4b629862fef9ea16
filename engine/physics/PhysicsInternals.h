#pragma once

// Bullet-side state of the physics components. Only the physics library's own sources include
// this header; gameplay code and the public headers never see Bullet.

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <cstdint>
#include <memory>
#include <vector>

// Bullet's headers come in as system headers, but GCC still reports one of their inline
// functions when our padded shapes' tables bring it in: btBoxShape::getPlane hands an unset
// btVector4 to getPlaneEquation, which fills it. Only that warning, only for these headers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;
struct BodyState;
struct ColliderState;

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// What a Bullet collision object stands for; its user pointer.
struct PhysicsObject {
    enum class Kind { Static, Trigger, Body };
    Kind kind = Kind::Static;
    ColliderState* collider = nullptr; // Static and Trigger
    BodyState* body = nullptr;         // Body
};

// One enabled collider as the simulation holds it.
struct ColliderState {
    Collider* collider = nullptr;   // alive while registered: OnDisable unregisters it
    Transform* transform = nullptr; // the collider's object's, which lives as long as it
    std::uint64_t id = 0;           // registration order, which orders pairs and hooks
    std::size_t index = 0;          // position in the system's list
    BodyState* body = nullptr;      // the body it moves with, null when static
    bool trigger = false;           // as built; the component's switch may have changed since
    bool inCompound = false;        // a solid child of body's compound shape
    bool inWorld = false;           // object added to the world
    bool shapeDirty = true;
    int layer = 0;
    std::uint64_t poseVersion = ~0ull;
    GameObject* parentSeen = nullptr; // to notice a re-parented collider
    glm::vec3 builtScale{0.0f};

    std::unique_ptr<btCollisionShape> shape; // null when there is nothing to build (no mesh)
    std::vector<btScalar> meshVertices;      // triangle meshes: scaled copy of the positions
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
    std::unique_ptr<btCollisionObject> object; // own object when static or trigger
    PhysicsObject owner;

    btTransform previous; // a trigger's pose at the last step, for its sweep
    bool hasPrevious = false;
    // A convex trigger moving further than this in one step is swept; negative: never swept.
    float sweepDistance = -1.0f;
};

// One enabled rigid body.
struct BodyState {
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;
    GameObject* object = nullptr; // the body's, which lives as long as it
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    PhysicsObject owner;
    std::vector<ColliderState*> colliders; // solid children in the compound
    bool inWorld = false;
    bool compoundDirty = true;
    bool childrenElsewhere = false; // a solid child on another object than the body's
    int layer = 0;
    std::uint64_t poseVersion = ~0ull;
    glm::vec3 preStepVelocity{0.0f};
    // A root body's last write-back, left for the transform to bring up to date when it is
    // next read: while the transform's local pose still holds exactly these values nothing
    // else moved it, and poseVersion (read before the write) is not looked at.
    bool written = false;
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 writtenScale{1.0f};
    bool untouched = false; // Untouched at the start of the current sync
};

// One enabled joint and its constraint, made when both bodies are live.
struct JointState {
    Joint* joint = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr; // null: tied to the world
    bool dirty = true;
};

} // namespace engine
