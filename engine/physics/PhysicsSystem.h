#pragma once

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Joint;
class Rigidbody;

// How many steps and pairs the last physics step handled, for tests and benchmarks.
struct PhysicsStats {
    std::size_t colliders = 0;
    std::size_t bodies = 0;
    std::size_t contactPairs = 0; // solid pairs touching after the step
    std::size_t triggerPairs = 0; // trigger pairs overlapping after the step
    std::uint64_t steps = 0;
};

// The physics of one world, on Bullet: the components register here when enabled, and every
// fixed step (OnFixedStep, after the FixedUpdate hooks) this system
//   1. takes what moved from the transforms (poseVersion) and the layers of the objects,
//   2. advances the simulation once by exactly the step's scaled time,
//   3. writes the dynamic bodies' poses back to their transforms,
//   4. sends trigger and collision enter, stay and exit hooks, once per collider pair, to the
//      components of both colliders' objects and of the objects of their bodies.
// Queries take the transforms in on their first call of a frame or after a step, and whenever a
// collider or body was added, removed or reshaped since; a collider moved by its transform later
// in the same frame is found where it was until SyncTransforms is called (as after a step).
class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The system of the current world, or null.
    static PhysicsSystem* Current();

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    // Whether ray casts, sphere casts and overlaps report triggers (QueryTriggers::UseGlobal).
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The nearest hit along the ray within maxDistance on the mask's layers. A ray that starts
    // inside a collider does not hit that collider. A zero direction hits nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance, LayerMask mask = LayerMask::Everything(),
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every hit along the ray, nearest first, one per collider.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance, LayerMask mask = LayerMask::Everything(),
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // A ball of the radius swept along the ray; colliders it starts in are not hit.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit& hit, float maxDistance, LayerMask mask = LayerMask::Everything(),
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The colliders touching or inside the ball, each once, in no set order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                         LayerMask mask = LayerMask::Everything(),
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Takes the transforms' poses into the simulation now (every step and query does it).
    void SyncTransforms();
    // Steps the simulation by dt and sends the hooks: what the world's fixed step calls.
    void OnFixedStep(float dt) override;
    void OnShutdown() override;

    const PhysicsStats& stats() const { return _stats; }

    // Registration, done by the components' OnEnable and OnDisable.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void ShapeChanged(Collider& collider);
    void BodyChanged(Rigidbody& body); // kinematic, mass, gravity, drag, constraints
    void JointChanged(Joint& joint);

    // The simulation itself, for the benchmarks that compare against Bullet's own calls; its
    // type is Bullet's btDiscreteDynamicsWorld, which no gameplay code includes.
    void* nativeWorld() const;

    struct Impl;

private:
    void SyncForQuery(); // SyncTransforms unless nothing can have moved since the last one
    // The steps of SyncTransforms, in order.
    void MarkUntouchedBodies();
    bool FindChangedColliders(bool walkAll); // whether any collider must be rebuilt
    void RebuildColliders();
    void SyncBodies(bool matrixChanged);
    void SyncColliderObjects(bool anyDirty, bool matrixChanged);
    void GatherPairs();
    void SendHooks();
    void SendExit(const Ref<Collider>& a, const Ref<Collider>& b, bool trigger);

    std::unique_ptr<Impl> _impl;
    PhysicsStats _stats;
    bool _queriesHitTriggers = false;
};

} // namespace engine
