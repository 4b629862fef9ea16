#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <typeinfo>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// A pair closer than this counts as touching (Bullet keeps points a little apart too).
constexpr float CONTACT_DISTANCE = 0.01f;
// Bullet's own sleeping thresholds (0.8 m/s) would freeze slow rolls; these are ours.
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;
// Internal ray segments stop here, so that "unlimited" rays keep float precision.
constexpr float MAX_QUERY_DISTANCE = 1.0e5f;

// Smooths contacts against the internal edges of triangle meshes (roads made of many
// triangles), so that a body crossing a seam is not kicked upward by the edge between two
// flat triangles. Bullet calls it for every new contact point on an object that asks for it.
bool AdjustMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0,
                       int index0, const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    } else if (wrap0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0);
    }
    return true;
}

// Bullet prunes shape pairs by bounding boxes without slack, so a box resting on a flat triangle
// mesh, which the solver leaves a hair above the surface, would find no triangle under it now
// and then and fall for a step. Our convex shapes report boxes grown by AABB_SLACK.
constexpr float AABB_SLACK = 0.02f;

template <class Shape> class Padded : public Shape {
public:
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Shape::getAabb(t, aabbMin, aabbMax);
        const btVector3 slack(AABB_SLACK, AABB_SLACK, AABB_SLACK);
        aabbMin -= slack;
        aabbMax += slack;
    }
};

PhysicsObject* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsObject*>(object->getUserPointer()) : nullptr;
}

// The collider behind one side of a contact or hit: the object's own, or the compound child.
ColliderState* ColliderOf(const btCollisionObject* object, int childIndex) {
    PhysicsObject* owner = OwnerOf(object);
    if (owner == nullptr) {
        return nullptr;
    }
    if (owner->kind != PhysicsObject::Kind::Body) {
        return owner->collider;
    }
    const btCompoundShape* compound = owner->body->compound.get();
    if (compound == nullptr || compound->getNumChildShapes() == 0) {
        return nullptr;
    }
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
        childIndex = 0;
    }
    return static_cast<ColliderState*>(compound->getChildShape(childIndex)->getUserPointer());
}

int LayerOf(const PhysicsObject& owner) {
    return owner.kind == PhysicsObject::Kind::Body ? owner.body->layer : owner.collider->layer;
}

bool IsDynamic(const PhysicsObject& owner) {
    return owner.kind == PhysicsObject::Kind::Body && !owner.body->body->isKinematic();
}

BodyState* BodyOf(const PhysicsObject& owner) {
    return owner.kind == PhysicsObject::Kind::Body ? owner.body : owner.collider->body;
}

// Which pairs of simulation objects may touch at all: the layer matrix; no collider with its own
// body; a trigger pair needs a body on one side (a static trigger does not report a static
// collider, nor another static trigger); two solids meet only when one is a dynamic body.
bool ShouldPair(const PhysicsObject& a, const PhysicsObject& b) {
    if (!PhysicsLayers::Meet(LayerOf(a), LayerOf(b))) {
        return false;
    }
    BodyState* bodyA = BodyOf(a);
    BodyState* bodyB = BodyOf(b);
    if (bodyA != nullptr && bodyA == bodyB) {
        return false;
    }
    const bool triggerA = a.kind == PhysicsObject::Kind::Trigger;
    const bool triggerB = b.kind == PhysicsObject::Kind::Trigger;
    if (triggerA || triggerB) {
        // One side must be a body (kinematic or dynamic): a trigger laid on the road does not
        // report the road, and a body's trigger does report static colliders.
        return bodyA != nullptr || bodyB != nullptr;
    }
    return IsDynamic(a) || IsDynamic(b);
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        PhysicsObject* a = OwnerOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        PhysicsObject* b = OwnerOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        if (a == nullptr || b == nullptr) {
            return true; // query objects of our own
        }
        return ShouldPair(*a, *b);
    }
};

// Whether a query reports this collider.
bool Wanted(const ColliderState* cs, LayerMask mask, bool triggers) {
    return cs != nullptr && cs->collider != nullptr &&
           mask.Contains(cs->collider->gameObject().layer()) && (triggers || !cs->trigger);
}

glm::vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

float MaxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// The collider's shape centre in its object's space.
glm::vec3 CentreOf(const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        return box->center();
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        return sphere->center();
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        return capsule->center();
    }
    return glm::vec3(0.0f);
}

// The world pose of the shape: the centre through the object's pose, the object's rotation.
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(CentreOf(c)), t.rotation());
}

btTransform BodyPose(const Rigidbody& body) {
    const Transform& t = body.transform();
    return ToBt(t.position(), t.rotation());
}

struct PairContact {
    glm::vec3 pointOnA;
    glm::vec3 pointOnB;
    glm::vec3 normalOnB; // from B toward A
    float distance;
};
constexpr int MAX_CONTACTS = 4; // per pair, as Bullet keeps per manifold

enum class Phase { Enter, Stay, Exit };

// A hook to send once the step is over; the references guard against colliders that earlier
// hooks of the same step destroyed.
struct ContactEvent {
    Phase phase;
    bool trigger;
    Ref<Collider> a;
    Ref<Collider> b;
    std::uint64_t idA;
    std::uint64_t idB;
    int contactCount = 0;
    std::array<PairContact, MAX_CONTACTS> contacts{};
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
};

} // namespace

// Everything Bullet: the world and the registered components' state.
struct PhysicsSystem::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<JointState>> joints;
    // The dynamic bodies below other objects, with their depth, gathered at each write-back.
    std::vector<std::pair<int, BodyState*>> nested;
    std::uint64_t nextId = 1;
    bool attachmentsDirty = false;
    std::uint64_t matrixVersion = 0;
    float lastStep = 0.02f;

    // A pair of colliders touching after a step, keyed by their ids (lower first) and kind.
    struct PairKey {
        std::uint64_t a;
        std::uint64_t b;
        bool trigger;
        auto operator<=>(const PairKey&) const = default;
    };
    using PairContact = engine::PairContact;
    static constexpr int MAX_CONTACTS = engine::MAX_CONTACTS;
    struct Pair {
        PairKey key;
        ColliderState* a = nullptr;
        ColliderState* b = nullptr;
        int contactCount = 0;
        std::array<PairContact, MAX_CONTACTS> contacts;
    };
    // Sorted by key, one entry per pair: flat so that a step allocates nothing once warm.
    std::vector<Pair> pairs;   // after the last step
    std::vector<Pair> current; // being gathered
    // Moves on whenever `pairs` is edited (a collider leaving, a step, shutdown), so that the
    // hooks of a step need look a pair up again only when an earlier hook changed the list.
    std::uint64_t pairEdits = 0;
    // The hooks of a step, kept for their capacity; a step run from inside a hook makes its own.
    std::vector<ContactEvent> events;
    std::vector<const Pair*> ended;
    // The colliders with objects of their own in the world, in registration order, as the last
    // sync found them; valid until the next hook runs (a hook may remove a collider).
    std::vector<ColliderState*> inWorld;
    // The colliders not on their own body's object, in registration order, as the last sync
    // that walked every collider found them; valid while nothing was added, removed or rebuilt.
    std::vector<ColliderState*> loose;
    bool looseValid = false;
    bool HasPair(const PairKey& key) const {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const Pair& p, const PairKey& k) { return p.key < k; });
        return it != pairs.end() && it->key == key;
    }
    // Queries take the transforms in at most once per frame and step, unless something was
    // added, removed or rebuilt since (SyncTransforms forces it).
    std::uint64_t syncedFrame = ~0ull;
    std::uint64_t syncedStep = ~0ull;
    bool changed = true;
    // Collisions handed to hooks, one per depth of nested sends.
    std::vector<std::unique_ptr<Collision>> collisionPool;
    std::size_t sendDepth = 0;
    // Pairs a fast trigger's sweep crossed during this step.
    std::vector<std::pair<ColliderState*, ColliderState*>> swept;
    // The boxes of the static colliders the current sync moved, where they were and where they
    // are, and a tree of them for finding the bodies to wake; both empty between syncs. The tree
    // allocates a node or two per box: such moves are few a frame.
    std::vector<btDbvtVolume> movedBoxes;
    btDbvt movedTree;
    btNodeStack searchStack; // kept for its capacity

    Impl() {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() |
                                      btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
        gContactAddedCallback = &AdjustMeshContact;
    }
};

PhysicsSystem::PhysicsSystem() : _impl(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    OnShutdown();
}

PhysicsSystem* PhysicsSystem::Current() {
    World* world = World::Current();
    return world ? world->GetSystem<PhysicsSystem>() : nullptr;
}

glm::vec3 PhysicsSystem::gravity() const {
    return ToGlm(_impl->world.getGravity());
}

void PhysicsSystem::SetGravity(const glm::vec3& g) {
    _impl->world.setGravity(ToBt(g));
    for (auto& bs : _impl->bodies) {
        if (bs->body->useGravity() && bs->rigid) {
            bs->rigid->setGravity(ToBt(g));
            bs->rigid->activate(true);
        }
    }
}

void* PhysicsSystem::nativeWorld() const {
    return &_impl->world;
}

// Takes every Bullet object out of the world before the components and the world go.
void PhysicsSystem::OnShutdown() {
    if (!_impl) {
        return;
    }
    Impl& impl = *_impl;
    for (auto& js : impl.joints) {
        if (js->constraint) {
            impl.world.removeConstraint(js->constraint.get());
            js->constraint.reset();
        }
        js->joint->_state = nullptr;
    }
    impl.joints.clear();
    for (auto& cs : impl.colliders) {
        if (cs->inWorld && cs->object) {
            impl.world.removeCollisionObject(cs->object.get());
        }
        cs->collider->_state = nullptr;
    }
    for (auto& bs : impl.bodies) {
        if (bs->inWorld) {
            impl.world.removeRigidBody(bs->rigid.get());
        }
        bs->body->_state = nullptr;
    }
    impl.colliders.clear();
    impl.bodies.clear();
    impl.pairs.clear();
    ++impl.pairEdits;
}

// ---------------------------------------------------------------------------------------------
// Shapes

namespace {

// Builds the Bullet shape of a collider at the given (absolute) scale; null when there is
// nothing to build. Triangle meshes are only for colliders without a dynamic body.
void BuildShape(ColliderState& cs, const glm::vec3& scale, bool allowTriangles) {
    cs.shape.reset();
    cs.meshArray.reset();
    cs.edgeInfo.reset();
    cs.meshVertices.clear();
    cs.meshIndices.clear();
    Collider& c = *cs.collider;
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        const glm::vec3 half = glm::max(glm::abs(box->size()) * scale * 0.5f, glm::vec3(1e-4f));
        auto shape = std::make_unique<Padded<btBoxShape>>(ToBt(half));
        // The default margin (0.04) is taken from inside the box; thin walls need less.
        shape->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
        cs.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        cs.shape = std::make_unique<Padded<btSphereShape>>(
            std::max(sphere->radius() * MaxOf(scale), 1e-4f));
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        const int axis = static_cast<int>(capsule->direction());
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = std::max(capsule->radius() * across, 1e-4f);
        const float height = std::max(capsule->height() * scale[axis], 2.0f * radius);
        const float straight = height - 2.0f * radius;
        if (axis == 0) {
            cs.shape = std::make_unique<Padded<btCapsuleShapeX>>(radius, straight);
        } else if (axis == 2) {
            cs.shape = std::make_unique<Padded<btCapsuleShapeZ>>(radius, straight);
        } else {
            cs.shape = std::make_unique<Padded<btCapsuleShape>>(radius, straight);
        }
    } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(&c)) {
        const Mesh* mesh = meshCollider->mesh().get();
        if (mesh == nullptr || mesh->positions.empty()) {
            return;
        }
        const bool triangles = !meshCollider->convex() && !cs.trigger && mesh->triangleCount() > 0;
        if (triangles && allowTriangles && mesh->Validate().empty()) {
            for (const glm::vec3& p : mesh->positions) {
                const glm::vec3 s = p * scale;
                cs.meshVertices.insert(cs.meshVertices.end(), {s.x, s.y, s.z});
            }
            cs.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
            cs.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh->triangleCount()), cs.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->positions.size()),
                cs.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(cs.meshArray.get(), true);
            cs.edgeInfo = std::make_unique<btTriangleInfoMap>();
            btGenerateInternalEdgeInfo(shape.get(), cs.edgeInfo.get());
            cs.shape = std::move(shape);
        } else {
            if (triangles && !allowTriangles) {
                Log::Warning("the mesh collider on \"" + c.gameObject().path() +
                             "\" is on a dynamic body: using its convex hull");
            }
            auto hull = std::make_unique<Padded<btConvexHullShape>>();
            for (const glm::vec3& p : mesh->positions) {
                hull->addPoint(ToBt(p * scale), false);
            }
            hull->recalcLocalAabb();
            cs.shape = std::move(hull);
        }
    }
    if (cs.shape) {
        cs.shape->setUserPointer(&cs);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsSystem::Add(Collider& collider) {
    if (collider._state != nullptr) {
        return;
    }
    Impl& impl = *_impl;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = &collider;
    cs->transform = &collider.transform();
    cs->id = impl.nextId++;
    cs->index = impl.colliders.size();
    cs->trigger = collider.isTrigger();
    cs->layer = collider.gameObject().layer();
    cs->parentSeen = collider.gameObject().parent();
    collider._state = cs.get();
    impl.colliders.push_back(std::move(cs));
    impl.attachmentsDirty = true;
    impl.changed = true;
}

namespace {

// Takes a collider out of whatever holds it in the simulation (its own object or a compound).
void Detach(PhysicsSystem::Impl& impl, ColliderState& cs) {
    if (cs.inCompound && cs.body != nullptr) {
        auto& list = cs.body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &cs), list.end());
        // Out of the compound at once: the shape may be freed before the next step.
        btCompoundShape& compound = *cs.body->compound;
        for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) {
            if (compound.getChildShape(i) == cs.shape.get()) {
                compound.removeChildShapeByIndex(i);
            }
        }
        cs.body->compoundDirty = true;
    }
    cs.inCompound = false;
    if (cs.inWorld && cs.object) {
        impl.world.removeCollisionObject(cs.object.get());
    }
    cs.inWorld = false;
    cs.object.reset();
    cs.body = nullptr;
    cs.hasPrevious = false;
}

} // namespace

void PhysicsSystem::Remove(Collider& collider) {
    ColliderState* cs = collider._state;
    if (cs == nullptr) {
        return;
    }
    Impl& impl = *_impl;
    // The pairs it was in end now, while the collider still exists for the other side's hook.
    std::vector<std::tuple<Ref<Collider>, Ref<Collider>, bool>> exits;
    for (const Impl::Pair& pair : impl.pairs) {
        if (pair.a == cs || pair.b == cs) {
            exits.emplace_back(Ref<Collider>(pair.a->collider), Ref<Collider>(pair.b->collider),
                               pair.key.trigger);
        }
    }
    std::erase_if(impl.pairs, [cs](const Impl::Pair& p) { return p.a == cs || p.b == cs; });
    ++impl.pairEdits;
    impl.changed = true;
    Detach(impl, *cs);
    const std::size_t index = cs->index;
    if (index + 1 != impl.colliders.size()) {
        std::swap(impl.colliders[index], impl.colliders.back());
        impl.colliders[index]->index = index;
    }
    impl.colliders.pop_back();
    collider._state = nullptr;
    if (world().isShutDown()) {
        return; // the whole scene is going: nobody is told about its pairs
    }
    for (auto& [a, b, trigger] : exits) {
        SendExit(a, b, trigger);
    }
}

void PhysicsSystem::Add(Rigidbody& body) {
    if (body._state != nullptr) {
        return;
    }
    Impl& impl = *_impl;
    auto bs = std::make_unique<BodyState>();
    bs->body = &body;
    bs->transform = &body.transform();
    bs->object = &body.gameObject();
    bs->index = impl.bodies.size();
    bs->layer = body.gameObject().layer();
    bs->compound = std::make_unique<btCompoundShape>(true, 0);
    bs->owner.kind = PhysicsObject::Kind::Body;
    bs->owner.body = bs.get();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, bs->compound.get());
    bs->rigid = std::make_unique<btRigidBody>(info);
    bs->rigid->setUserPointer(&bs->owner);
    bs->rigid->setWorldTransform(BodyPose(body));
    bs->rigid->setInterpolationWorldTransform(bs->rigid->getWorldTransform());
    bs->rigid->setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    bs->poseVersion = body.transform().poseVersion();
    body._state = bs.get();
    impl.bodies.push_back(std::move(bs));
    impl.attachmentsDirty = true;
    impl.changed = true;
    body.Push();
    // Joints waiting for this body can be made now.
    for (auto& js : impl.joints) {
        js->dirty = true;
    }
}

void PhysicsSystem::Remove(Rigidbody& body) {
    BodyState* bs = body._state;
    if (bs == nullptr) {
        return;
    }
    Impl& impl = *_impl;
    // Keep what the body was doing, for when it comes back.
    body._velocity = ToGlm(bs->rigid->getLinearVelocity());
    body._angularVelocity = ToGlm(bs->rigid->getAngularVelocity());
    for (auto& js : impl.joints) {
        if (js->a == bs || js->b == bs) {
            if (js->constraint) {
                impl.world.removeConstraint(js->constraint.get());
                js->constraint.reset();
            }
            js->a = js->b = nullptr;
            js->dirty = true;
        }
    }
    // Its colliders fall back to another body up the tree, or become static.
    for (auto& cs : impl.colliders) {
        if (cs->body == bs) {
            Detach(impl, *cs);
            cs->shapeDirty = true;
        }
    }
    if (bs->inWorld) {
        impl.world.removeRigidBody(bs->rigid.get());
    }
    const std::size_t index = bs->index;
    if (index + 1 != impl.bodies.size()) {
        std::swap(impl.bodies[index], impl.bodies.back());
        impl.bodies[index]->index = index;
    }
    impl.bodies.pop_back();
    body._state = nullptr;
    impl.attachmentsDirty = true;
    impl.changed = true;
}

void PhysicsSystem::Add(Joint& joint) {
    if (joint._state != nullptr) {
        return;
    }
    auto js = std::make_unique<JointState>();
    js->joint = &joint;
    js->index = _impl->joints.size();
    joint._state = js.get();
    _impl->joints.push_back(std::move(js));
}

void PhysicsSystem::Remove(Joint& joint) {
    JointState* js = joint._state;
    if (js == nullptr) {
        return;
    }
    Impl& impl = *_impl;
    if (js->constraint) {
        impl.world.removeConstraint(js->constraint.get());
    }
    const std::size_t index = js->index;
    if (index + 1 != impl.joints.size()) {
        std::swap(impl.joints[index], impl.joints.back());
        impl.joints[index]->index = index;
    }
    impl.joints.pop_back();
    joint._state = nullptr;
}

void PhysicsSystem::ShapeChanged(Collider& collider) {
    if (ColliderState* cs = collider._state) {
        cs->shapeDirty = true;
        _impl->changed = true;
    }
}

void PhysicsSystem::JointChanged(Joint& joint) {
    if (JointState* js = joint._state) {
        js->dirty = true;
    }
}

// Mass, gravity, damping, frozen axes and the kinematic switch, applied to the live body.
void PhysicsSystem::BodyChanged(Rigidbody& body) {
    BodyState* bs = body._state;
    if (bs == nullptr) {
        return;
    }
    btRigidBody& rb = *bs->rigid;
    const bool wasKinematic = rb.isKinematicObject();
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (bs->compound->getNumChildShapes() > 0) {
            bs->compound->calculateLocalInertia(body.mass(), inertia);
        }
        rb.setMassProps(body.mass(), inertia);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) {
            rb.forceActivationState(ACTIVE_TAG);
        }
        rb.activate(true);
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    rb.setDamping(body.drag(), body.angularDrag());
    const std::uint32_t c = body.constraints();
    rb.setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0.0f : 1.0f,
                                 (c & FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                                 (c & FREEZE_POSITION_Z) ? 0.0f : 1.0f));
    rb.setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0.0f : 1.0f,
                                  (c & FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                                  (c & FREEZE_ROTATION_Z) ? 0.0f : 1.0f));
    if (body.useGravity()) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(_impl->world.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    // A switch between kinematic and dynamic changes which pairs may touch: re-filter them.
    if (wasKinematic != body.isKinematic() && bs->inWorld) {
        _impl->world.removeRigidBody(&rb);
        _impl->world.addRigidBody(&rb);
        if (!body.isKinematic()) {
            rb.setGravity(body.useGravity() ? _impl->world.getGravity() : btVector3(0, 0, 0));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Taking the transforms into the simulation

namespace {

// The nearest enabled body from the collider's object up.
BodyState* NearestBody(const Collider& collider) {
    for (const GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
        if (auto* body = o->GetComponent<Rigidbody>();
            body != nullptr && body->state() != nullptr) {
            return body->state();
        }
    }
    return nullptr;
}

// The collider's pose relative to its body (the body's frame has no scale).
btTransform LocalToBody(const ColliderState& cs) {
    const Collider& c = *cs.collider;
    if (&c.gameObject() == &cs.body->body->gameObject()) {
        return btTransform(btQuaternion::getIdentity(),
                           ToBt(CentreOf(c) * c.transform().lossyScale()));
    }
    return BodyPose(*cs.body->body).inverse() * ShapePose(c);
}

// Whether the body's transform still holds the pose the body last wrote back, untouched: a root
// whose local pose is its world pose, so comparing the local values is exact and needs no
// refresh of the world matrix.
bool Untouched(const BodyState& bs) {
    const Transform& t = *bs.transform;
    return bs.written && bs.object->parent() == nullptr &&
           t.localPosition() == bs.writtenPosition && t.localRotation() == bs.writtenRotation &&
           t.localScale() == bs.writtenScale;
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Whether the collider is a solid child of its body's compound on the body's own object, where it
// stays fixed in the body's frame.
bool OnOwnBody(const ColliderState& cs) {
    return cs.inCompound && cs.transform == cs.body->transform;
}

// Looks at one collider for the sync's first step: lists it in inWorld when it has an object of
// its own, notes a new parent for the attachment check, and marks its shape dirty when its trigger
// switch or its scale changed; gives whether its shape is dirty.
bool CheckCollider(PhysicsSystem::Impl& impl, ColliderState& cs) {
    if (cs.inWorld) {
        impl.inWorld.push_back(&cs);
    }
    if (OnOwnBody(cs)) {
        // On the body's own object: only a move from outside can have changed its scale. A
        // switch to or from trigger marks the shape changed (SetIsTrigger).
        if (!cs.body->untouched && cs.transform->poseVersion() != cs.body->poseVersion &&
            AbsScale(*cs.transform) != cs.builtScale) {
            cs.shapeDirty = true;
        }
        return cs.shapeDirty;
    }
    Collider& c = *cs.collider;
    if (cs.parentSeen != c.gameObject().parent()) {
        cs.parentSeen = c.gameObject().parent();
        impl.attachmentsDirty = true;
    }
    if (cs.trigger != c.isTrigger()) {
        cs.shapeDirty = true;
    }
    // A scale change is a pose change; the pose a body wrote back itself changed no scale.
    const std::uint64_t version = cs.transform->poseVersion();
    const bool ownWriteBack = cs.inCompound && cs.body != nullptr &&
                              &c.gameObject() == &cs.body->body->gameObject() &&
                              version == cs.body->poseVersion;
    if (!ownWriteBack && version != cs.poseVersion && AbsScale(c.transform()) != cs.builtScale) {
        cs.shapeDirty = true;
    }
    return cs.shapeDirty;
}

// After a parent changed or a body came or went, marks the colliders whose nearest body is not
// the one they were built for, and the static ones not yet in the world; gives whether any
// collider's shape is dirty.
bool CheckAttachments(PhysicsSystem::Impl& impl) {
    bool anyDirty = false;
    for (auto& cs : impl.colliders) {
        if (NearestBody(*cs->collider) != cs->body || (cs->body == nullptr && !cs->inWorld)) {
            cs->shapeDirty = true;
        }
        anyDirty = anyDirty || cs->shapeDirty;
    }
    impl.attachmentsDirty = false;
    return anyDirty;
}

// How far a trigger may move in one step before the step sweeps it, so that it cannot jump over
// a thin collider: a quarter of its shortest side; negative (never swept) for a solid collider or
// a shape that is not convex.
float SweepDistanceOf(const ColliderState& cs) {
    if (!cs.trigger || !cs.shape->isConvex()) {
        return -1.0f;
    }
    btVector3 lo;
    btVector3 hi;
    cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    return 0.25f * std::min(size.x(), std::min(size.y(), size.z()));
}

// Gives a static collider or a trigger a collision object of its own in the world, at its
// shape's pose, with the collider's friction and bounciness.
void AddOwnObject(PhysicsSystem::Impl& impl, ColliderState& cs) {
    Collider& c = *cs.collider;
    cs.object = std::make_unique<btCollisionObject>();
    cs.object->setCollisionShape(cs.shape.get());
    cs.owner.kind = cs.trigger ? PhysicsObject::Kind::Trigger : PhysicsObject::Kind::Static;
    cs.owner.collider = &cs;
    cs.object->setUserPointer(&cs.owner);
    cs.object->setWorldTransform(ShapePose(c));
    cs.object->setFriction(c.friction());
    cs.object->setRestitution(c.bounciness());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (cs.trigger) {
        // Triggers are moved by their transforms and never push: kinematic, no response,
        // always awake so that a resting body inside one keeps being seen.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        cs.object->setActivationState(DISABLE_DEACTIVATION);
    }
    if (cs.edgeInfo) {
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    cs.object->setCollisionFlags(flags);
    impl.world.addCollisionObject(cs.object.get());
    cs.inWorld = true;
}

// Builds a collider again from its component for the body it belongs to now: a solid one goes
// into the body's compound, a static one or a trigger (which follows its transform, on a body or
// not) gets an object of its own. A collider with nothing to build (a mesh collider without a
// mesh) stays out of the simulation.
void RebuildCollider(PhysicsSystem::Impl& impl, ColliderState& cs) {
    Collider& c = *cs.collider;
    cs.shapeDirty = false;
    Detach(impl, cs);
    cs.trigger = c.isTrigger();
    cs.body = NearestBody(c);
    cs.layer = c.gameObject().layer();
    cs.builtScale = AbsScale(c.transform());
    const bool dynamicBody = cs.body != nullptr && !cs.body->body->isKinematic();
    BuildShape(cs, cs.builtScale, !dynamicBody);
    cs.poseVersion = c.transform().poseVersion();
    if (!cs.shape) {
        return;
    }
    cs.sweepDistance = SweepDistanceOf(cs);
    if (cs.body != nullptr && !cs.trigger) {
        cs.inCompound = true;
        cs.body->colliders.push_back(&cs);
        cs.body->compoundDirty = true;
        return;
    }
    AddOwnObject(impl, cs);
}

// Takes a move of the body's transform made from outside (not the body's own write-back) into
// the simulation; gives whether there was one.
bool TakeBodyPose(BodyState& bs) {
    if (bs.untouched) {
        return false;
    }
    bs.written = false;
    const std::uint64_t version = bs.transform->poseVersion();
    const bool moved = version != bs.poseVersion;
    bs.poseVersion = version;
    if (!moved) {
        return false;
    }
    btRigidBody& rb = *bs.rigid;
    const btTransform pose = BodyPose(*bs.body);
    if (bs.body->isKinematic()) {
        rb.setWorldTransform(pose); // the step turns the move into the body's velocity
    } else {
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
    }
    return true;
}

// Builds the body's compound again from its solid colliders, each at its pose relative to the
// body; the body takes their mean friction and bounciness.
void RebuildCompound(BodyState& bs) {
    bs.compoundDirty = false;
    while (bs.compound->getNumChildShapes() > 0) {
        bs.compound->removeChildShapeByIndex(bs.compound->getNumChildShapes() - 1);
    }
    float friction = 0.0f;
    float bounciness = 0.0f;
    bs.childrenElsewhere = false;
    for (ColliderState* cs : bs.colliders) {
        bs.childrenElsewhere = bs.childrenElsewhere || cs->transform != bs.transform;
        bs.compound->addChildShape(LocalToBody(*cs), cs->shape.get());
        friction += cs->collider->friction();
        bounciness += cs->collider->bounciness();
        cs->poseVersion = cs->collider->transform().poseVersion();
    }
    if (!bs.colliders.empty()) {
        bs.rigid->setFriction(friction / static_cast<float>(bs.colliders.size()));
        bs.rigid->setRestitution(bounciness / static_cast<float>(bs.colliders.size()));
    }
}

// Moves the compound's children whose colliders sit on other objects than the body's and have
// moved relative to it since; gives whether any did, which changes the body's inertia.
bool FollowChildColliders(BodyState& bs) {
    bool anyMoved = false;
    for (int i = 0; i < bs.compound->getNumChildShapes(); ++i) {
        auto* cs = static_cast<ColliderState*>(bs.compound->getChildShape(i)->getUserPointer());
        if (cs->transform == bs.transform) {
            continue; // fixed in the body's frame until its centre or scale changes
        }
        const std::uint64_t childVersion = cs->transform->poseVersion();
        if (childVersion == cs->poseVersion) {
            continue;
        }
        cs->poseVersion = childVersion;
        if (&cs->collider->gameObject() == &bs.body->gameObject()) {
            continue;
        }
        const btTransform local = LocalToBody(*cs);
        if (!NearlyEqual(local, bs.compound->getChildTransform(i))) {
            bs.compound->updateChildTransform(i, local, true);
            anyMoved = true;
        }
    }
    return anyMoved;
}

// Notes the box of a static collider's object where it is now, for WakeBodiesNearMoves.
void NoteBox(PhysicsSystem::Impl& impl, const ColliderState& cs) {
    btVector3 lo;
    btVector3 hi;
    cs.object->getCollisionShape()->getAabb(cs.object->getWorldTransform(), lo, hi);
    impl.movedBoxes.push_back(btDbvtVolume::FromMM(lo, hi));
}

// Moves a collider's own object to its transform's pose when the transform moved since the last
// sync. A static collider notes its box before and after the move: the bodies resting where it
// was must notice that it has gone (a platform dropped or taken away), and those where it is now
// that it has come.
void FollowTransform(PhysicsSystem::Impl& impl, ColliderState& cs) {
    const std::uint64_t version = cs.transform->poseVersion();
    if (version == cs.poseVersion) {
        return;
    }
    cs.poseVersion = version;
    if (!cs.trigger) {
        NoteBox(impl, cs);
    }
    cs.object->setWorldTransform(ShapePose(*cs.collider));
    impl.world.updateSingleAabb(cs.object.get());
    if (!cs.trigger) {
        NoteBox(impl, cs);
    }
}

// Wakes the bodies whose boxes touch a box NoteBox noted, and forgets the boxes: Bullet wakes
// nobody for the move of a static object, and a body asleep on it would not notice. The boxes
// are in a tree that each body asks once, so that many colliders moved among many bodies cost
// the bodies times the tree's depth rather than the bodies times the colliders.
void WakeBodiesNearMoves(PhysicsSystem::Impl& impl) {
    const std::size_t count = impl.movedBoxes.size();
    if (count == 0) {
        return;
    }
    // Boxes inserted in the order of a row of obstacles make a tree about as deep as the row is
    // long; a scrambled order keeps it shallow. The step is a prime, so that it visits every box
    // once for any count below it.
    constexpr std::uint64_t SCRAMBLE = 2654435761u;
    for (std::uint64_t j = 0; j < count; ++j) {
        impl.movedTree.insert(impl.movedBoxes[static_cast<std::size_t>((j * SCRAMBLE) % count)],
                              nullptr);
    }
    struct Touch : btDbvt::ICollide {
        using btDbvt::ICollide::Process;
        bool any = false;
        void Process(const btDbvtNode*) override { any = true; }
    };
    for (auto& bs : impl.bodies) {
        btVector3 lo;
        btVector3 hi;
        bs->rigid->getAabb(lo, hi);
        Touch touch;
        impl.movedTree.collideTVNoStackAlloc(impl.movedTree.m_root, btDbvtVolume::FromMM(lo, hi),
                                             impl.searchStack, touch);
        if (touch.any) {
            bs->rigid->activate(true);
        }
    }
    impl.movedTree.clear();
    impl.movedBoxes.clear();
}

} // namespace

// Takes the transforms into the simulation in five steps, each defined below: which bodies'
// transforms hold their own write-back (0), which colliders changed (1), rebuilding those (2),
// the bodies (3), and the colliders with objects of their own (4).
void PhysicsSystem::SyncTransforms() {
    Impl& impl = *_impl;
    // Colliders or bodies added, removed or reshaped, or rebuilt by the last sync: walk them all.
    const bool walkAll = impl.changed || !impl.looseValid;
    impl.changed = false;
    impl.syncedFrame = world().timeState().frameCount;
    impl.syncedStep = _stats.steps;
    const bool matrixChanged = impl.matrixVersion != PhysicsLayers::version();
    impl.matrixVersion = PhysicsLayers::version();

    MarkUntouchedBodies();
    const bool anyDirty = FindChangedColliders(walkAll);
    // What is loose changes only where a collider is rebuilt.
    impl.looseValid = !anyDirty;
    if (anyDirty) {
        RebuildColliders();
    }
    SyncBodies(matrixChanged);
    SyncColliderObjects(anyDirty, matrixChanged);
}

// 0. Notes which bodies' transforms still hold the pose the body wrote back, once per body:
//    steps 1 and 3 both ask, and the answer costs a comparison of poses.
void PhysicsSystem::MarkUntouchedBodies() {
    for (auto& bsp : _impl->bodies) {
        bsp->untouched = Untouched(*bsp);
    }
}

// 1. Finds the colliders to rebuild (a new body, parent, trigger switch or scale) and lists
//    those with objects of their own for step 4 and the step's sweeps; gives whether any must be
//    rebuilt. Unless walkAll, only the colliders not on their body's own object (the loose ones,
//    listed by the last walk over all) and the own colliders of bodies moved from outside are
//    looked at: nothing else can have changed.
bool PhysicsSystem::FindChangedColliders(bool walkAll) {
    Impl& impl = *_impl;
    impl.inWorld.clear();
    bool anyDirty = false;
    if (walkAll) {
        impl.loose.clear();
        for (auto& csp : impl.colliders) {
            if (!OnOwnBody(*csp)) {
                impl.loose.push_back(csp.get());
            }
            if (CheckCollider(impl, *csp)) {
                anyDirty = true;
            }
        }
    } else {
        for (auto& bsp : impl.bodies) {
            if (bsp->untouched) {
                continue;
            }
            for (ColliderState* cs : bsp->colliders) {
                if (cs->transform == bsp->transform && CheckCollider(impl, *cs)) {
                    anyDirty = true;
                }
            }
        }
        for (ColliderState* cs : impl.loose) { // registration order, as inWorld must be
            if (CheckCollider(impl, *cs)) {
                anyDirty = true;
            }
        }
    }
    if (impl.attachmentsDirty && CheckAttachments(impl)) {
        anyDirty = true;
    }
    return anyDirty;
}

// 2. Rebuilds the colliders step 1 marked, each into its body's compound (solid) or as an object
//    of its own (static, or a trigger).
void PhysicsSystem::RebuildColliders() {
    for (auto& csp : _impl->colliders) {
        if (csp->shapeDirty) {
            RebuildCollider(*_impl, *csp);
        }
    }
}

// 3. Takes into each body its object's layer, a move of its transform from outside and its
//    rebuilt compound, puts a new body into the world, and re-filters a body whose layer, compound
//    or the layer matrix changed, since those decide which pairs it is in.
void PhysicsSystem::SyncBodies(bool matrixChanged) {
    Impl& impl = *_impl;
    for (auto& bsp : impl.bodies) {
        BodyState& bs = *bsp;
        btRigidBody& rb = *bs.rigid;
        const int layer = bs.object->layer();
        bool refilter = matrixChanged || layer != bs.layer;
        bs.layer = layer;
        const bool moved = TakeBodyPose(bs);
        bool inertiaChanged = false;
        if (bs.compoundDirty) {
            RebuildCompound(bs);
            inertiaChanged = true;
            refilter = refilter || bs.inWorld;
        } else if (bs.childrenElsewhere) {
            // Child colliders on other objects may have moved relative to the body.
            inertiaChanged = FollowChildColliders(bs);
        }
        if (inertiaChanged) {
            BodyChanged(*bs.body);
        }
        if (!bs.inWorld) {
            impl.world.addRigidBody(&rb);
            bs.inWorld = true;
            BodyChanged(*bs.body); // addRigidBody resets gravity
        } else if (refilter) {
            impl.world.removeRigidBody(&rb);
            impl.world.addRigidBody(&rb);
            BodyChanged(*bs.body);
        }
        if (moved || inertiaChanged) {
            impl.world.updateSingleAabb(&rb);
        }
    }
}

// 4. Moves the static colliders and triggers to their transforms' poses, wakes the bodies that a
//    moved static collider touches where it was or where it is, and re-filters those whose layer
//    or the layer matrix changed.
void PhysicsSystem::SyncColliderObjects(bool anyDirty, bool matrixChanged) {
    Impl& impl = *_impl;
    if (anyDirty) {
        // Step 2 gave objects to some colliders and took them from others: list them again.
        impl.inWorld.clear();
        for (auto& csp : impl.colliders) {
            if (csp->inWorld) {
                impl.inWorld.push_back(csp.get());
            }
        }
    }
    for (ColliderState* csp : impl.inWorld) {
        ColliderState& cs = *csp;
        FollowTransform(impl, cs);
        const int layer = cs.collider->gameObject().layer();
        if (layer != cs.layer || matrixChanged) {
            cs.layer = layer;
            impl.world.removeCollisionObject(cs.object.get());
            impl.world.addCollisionObject(cs.object.get());
        }
    }
    WakeBodiesNearMoves(impl);
}

// ---------------------------------------------------------------------------------------------
// Joints

namespace {

// A rotation that turns the unit vector `from` onto `to`.
btQuaternion TurnOnto(const btVector3& from, const btVector3& to) {
    if (from.dot(to) < -0.9999f) {
        // Opposite: half a turn about any axis across them.
        btVector3 across = from.cross(btVector3(1.0f, 0.0f, 0.0f));
        if (across.length2() < 1e-6f) {
            across = from.cross(btVector3(0.0f, 1.0f, 0.0f));
        }
        return btQuaternion(across.normalized(), SIMD_PI);
    }
    return shortestArcQuat(from, to);
}

std::unique_ptr<btTypedConstraint> MakeConstraint(Joint& joint, btRigidBody& a, btRigidBody* b) {
    const glm::vec3 pivot = joint.anchor() * joint.transform().lossyScale();
    glm::vec3 axis = joint.axis();
    if (glm::length(axis) < 1e-6f) {
        axis = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    const btVector3 axisA = ToBt(glm::normalize(axis));
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    const btTransform bPose = b ? b->getWorldTransform() : btTransform::getIdentity();
    auto frames = [&](const btVector3& frameAxis) {
        btTransform frameA(TurnOnto(frameAxis, axisA), ToBt(pivot));
        btTransform frameB = bPose.inverse() * a.getWorldTransform() * frameA;
        return std::make_pair(frameA, frameB);
    };
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
        auto [fa, fb] = frames(btVector3(0.0f, 0.0f, 1.0f)); // a hinge turns about its frame's Z
        auto made = std::make_unique<btHingeConstraint>(a, other, fa, fb);
        if (hinge->useLimits()) {
            // A stiff correction and no bounce off the stops. A stop is met at the end of the
            // step that passes it, so a fast swing overshoots by up to one step's turn and is
            // then pulled back.
            made->setLimit(glm::radians(hinge->minAngle()), glm::radians(hinge->maxAngle()), 0.9f,
                           0.6f, 0.0f);
        }
        return made;
    }
    if (auto* cone = dynamic_cast<ConeTwistJoint*>(&joint)) {
        auto [fa, fb] = frames(btVector3(1.0f, 0.0f, 0.0f)); // the twist axis is the frame's X
        auto made = std::make_unique<btConeTwistConstraint>(a, other, fa, fb);
        made->setLimit(glm::radians(cone->swingLimit()), glm::radians(cone->swingLimit()),
                       glm::radians(cone->twistLimit()));
        return made;
    }
    auto [fa, fb] = frames(btVector3(1.0f, 0.0f, 0.0f));
    return std::make_unique<btFixedConstraint>(a, other, fa, fb);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The step

namespace {

// Every shape a fast trigger's sweep passes through.
struct SweepAll : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.emplace_back(r.m_hitCollisionObject,
                          r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return m_closestHitFraction; // keep looking along the whole sweep
    }
};

// Makes the constraint of every joint marked changed, once both its bodies are live, and gives
// every constraint the strength it has over a step of dt seconds.
void PrepareJoints(PhysicsSystem::Impl& impl, float dt) {
    for (auto& jsp : impl.joints) {
        JointState& js = *jsp;
        Joint& joint = *js.joint;
        if (joint.broken()) {
            continue;
        }
        if (js.dirty) {
            js.dirty = false;
            if (js.constraint) {
                impl.world.removeConstraint(js.constraint.get());
                js.constraint.reset();
            }
            Rigidbody* own = joint.GetComponent<Rigidbody>();
            Rigidbody* connected = joint.connectedBody();
            js.a = own ? own->state() : nullptr;
            js.b = connected ? connected->state() : nullptr;
            if (js.a == nullptr || (connected != nullptr && js.b == nullptr) || js.a == js.b) {
                js.a = js.b = nullptr;
                continue; // waits for its bodies
            }
            js.constraint = MakeConstraint(joint, *js.a->rigid, js.b ? js.b->rigid.get() : nullptr);
            impl.world.addConstraint(js.constraint.get(), true);
        }
        if (js.constraint) {
            const float threshold = std::min(joint.breakForce(), joint.breakTorque()) * dt;
            js.constraint->setBreakingImpulseThreshold(std::isfinite(threshold) ? threshold
                                                                                : SIMD_INFINITY);
        }
    }
}

// Lists the pairs that each trigger moving further than its sweep distance since the last step
// passes through on the way, so that a fast trigger cannot jump over a thin collider.
void SweepFastTriggers(PhysicsSystem::Impl& impl) {
    impl.swept.clear();
    for (ColliderState* csp : impl.inWorld) {
        ColliderState& cs = *csp;
        if (!cs.trigger || !cs.inWorld || !cs.hasPrevious || cs.sweepDistance < 0.0f) {
            continue;
        }
        const btTransform& to = cs.object->getWorldTransform();
        const btVector3 travel = to.getOrigin() - cs.previous.getOrigin();
        if (travel.length() <= cs.sweepDistance) {
            continue;
        }
        SweepAll sweep;
        sweep.self = cs.object.get();
        const btTransform end(cs.previous.getBasis(), to.getOrigin());
        impl.world.convexSweepTest(static_cast<const btConvexShape*>(cs.shape.get()), cs.previous,
                                   end, sweep);
        for (auto& [object, index] : sweep.hits) {
            PhysicsObject* other = OwnerOf(object);
            ColliderState* hit = ColliderOf(object, index);
            if (other != nullptr && hit != nullptr && hit != &cs && ShouldPair(cs.owner, *other)) {
                impl.swept.emplace_back(&cs, hit);
            }
        }
    }
}

// Writes the poses of the dynamic bodies that are awake to their transforms: roots first, then
// the bodies below other objects from the top of the tree down. A body's write moves every
// transform below it, so a ragdoll's bone written before the bone it hangs from would be carried
// off by its parent's write and teleported there at the next sync; written after, it lands where
// physics has it whatever order the bodies were enabled in.
void WriteBackPoses(PhysicsSystem::Impl& impl) {
    impl.nested.clear();
    for (auto& bsp : impl.bodies) {
        BodyState& bs = *bsp;
        if (bs.body->isKinematic() || !bs.rigid->isActive()) {
            continue;
        }
        if (bs.object->parent() != nullptr) {
            int depth = 0;
            for (const GameObject* o = bs.object->parent(); o != nullptr; o = o->parent()) {
                ++depth;
            }
            impl.nested.emplace_back(depth, &bs);
            continue;
        }
        const btTransform& pose = bs.rigid->getWorldTransform();
        Transform& t = *bs.transform;
        // The world matrix is brought up to date by whoever reads it next; the next sync knows
        // the pose is ours by its local values.
        t.SetLocalPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        bs.written = true;
        bs.writtenPosition = t.localPosition();
        bs.writtenRotation = t.localRotation();
        bs.writtenScale = t.localScale();
    }
    if (impl.nested.size() > 1) {
        std::stable_sort(impl.nested.begin(), impl.nested.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (auto& [depth, bsp] : impl.nested) {
        BodyState& bs = *bsp;
        const btTransform& pose = bs.rigid->getWorldTransform();
        Transform& t = *bs.transform;
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        bs.written = false;
        bs.poseVersion = t.poseVersion();
    }
}

// Keeps each trigger's pose as the next step's sweep starts from it.
void KeepTriggerPoses(PhysicsSystem::Impl& impl) {
    for (ColliderState* cs : impl.inWorld) { // as the sync before the step left them
        if (cs->trigger && cs->inWorld) {
            cs->previous = cs->object->getWorldTransform();
            cs->hasPrevious = true;
        }
    }
}

} // namespace

// Takes the transforms in, steps the simulation by dt and sends the hooks of the pairs that
// began, went on or ended.
void PhysicsSystem::OnFixedStep(float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    Impl& impl = *_impl;
    impl.lastStep = dt;
    SyncTransforms();
    PrepareJoints(impl, dt);
    SweepFastTriggers(impl);
    for (auto& bs : impl.bodies) {
        bs->preStepVelocity = ToGlm(bs->rigid->getLinearVelocity());
    }
    impl.world.stepSimulation(dt, 0, dt);
    ++_stats.steps;
    // Joints pushed past their strength let go for good.
    for (auto& jsp : impl.joints) {
        JointState& js = *jsp;
        if (js.constraint && !js.constraint->isEnabled()) {
            impl.world.removeConstraint(js.constraint.get());
            js.constraint.reset();
            js.joint->_broken = true;
            Destroy(static_cast<Component*>(js.joint));
        }
    }
    WriteBackPoses(impl);
    KeepTriggerPoses(impl);
    GatherPairs();
    SendHooks();
}

void PhysicsSystem::GatherPairs() {
    Impl& impl = *_impl;
    impl.current.clear();
    // Points of one manifold nearly always belong to one pair: extend the last entry when the
    // key repeats, sort and merge the rare duplicates afterwards.
    auto add = [&](ColliderState* a, ColliderState* b, bool trigger) -> Impl::Pair* {
        if (a == nullptr || b == nullptr || a == b) {
            return nullptr;
        }
        if (a->id > b->id) {
            std::swap(a, b);
        }
        const Impl::PairKey key{a->id, b->id, trigger};
        if (impl.current.empty() || !(impl.current.back().key == key)) {
            Impl::Pair& pair = impl.current.emplace_back();
            pair.key = key;
            pair.a = a;
            pair.b = b;
        }
        return &impl.current.back();
    };
    const int count = impl.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(i);
        // Most manifolds of a busy scene hold no point close enough to count (boxes that
        // overlap without touching): those are passed over without looking at their owners.
        bool close = false;
        for (int j = 0; j < m->getNumContacts() && !close; ++j) {
            close = m->getContactPoint(j).getDistance() <= CONTACT_DISTANCE;
        }
        if (!close) {
            continue;
        }
        PhysicsObject* p0 = OwnerOf(m->getBody0());
        PhysicsObject* p1 = OwnerOf(m->getBody1());
        if (p0 == nullptr || p1 == nullptr) {
            continue;
        }
        const bool trigger =
            p0->kind == PhysicsObject::Kind::Trigger || p1->kind == PhysicsObject::Kind::Trigger;
        // A side with one shape is the same collider for every point.
        auto single = [](const PhysicsObject* p) -> ColliderState* {
            if (p->kind != PhysicsObject::Kind::Body) {
                return p->collider;
            }
            const btCompoundShape* c = p->body->compound.get();
            return c->getNumChildShapes() == 1
                       ? static_cast<ColliderState*>(c->getChildShape(0)->getUserPointer())
                       : nullptr;
        };
        ColliderState* only0 = single(p0);
        ColliderState* only1 = single(p1);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > (trigger ? 0.0f : CONTACT_DISTANCE)) {
                continue;
            }
            ColliderState* a = only0 ? only0 : ColliderOf(m->getBody0(), pt.m_index0);
            ColliderState* b = only1 ? only1 : ColliderOf(m->getBody1(), pt.m_index1);
            Impl::Pair* pair = add(a, b, trigger);
            if (pair == nullptr || trigger || pair->contactCount >= Impl::MAX_CONTACTS) {
                continue;
            }
            Impl::PairContact contact{ToGlm(pt.getPositionWorldOnA()),
                                      ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB),
                                      pt.getDistance()};
            if (pair->a != a) {
                std::swap(contact.pointOnA, contact.pointOnB);
                contact.normalOnB = -contact.normalOnB;
            }
            pair->contacts[static_cast<std::size_t>(pair->contactCount++)] = contact;
        }
    }
    for (auto& [trigger, other] : impl.swept) {
        add(trigger, other, true);
    }
    std::sort(impl.current.begin(), impl.current.end(),
              [](const Impl::Pair& x, const Impl::Pair& y) { return x.key < y.key; });
    // Merge entries of the same pair (its points came from more than one manifold).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < impl.current.size(); ++i) {
        if (kept > 0 && impl.current[kept - 1].key == impl.current[i].key) {
            Impl::Pair& into = impl.current[kept - 1];
            const Impl::Pair& from = impl.current[i];
            for (int c = 0; c < from.contactCount && into.contactCount < Impl::MAX_CONTACTS; ++c) {
                into.contacts[static_cast<std::size_t>(into.contactCount++)] =
                    from.contacts[static_cast<std::size_t>(c)];
            }
        } else {
            impl.current[kept++] = impl.current[i];
        }
    }
    impl.current.resize(kept);
    _stats.contactPairs = 0;
    _stats.triggerPairs = 0;
    for (const Impl::Pair& pair : impl.current) {
        ++(pair.key.trigger ? _stats.triggerPairs : _stats.contactPairs);
    }
    _stats.colliders = impl.colliders.size();
    _stats.bodies = impl.bodies.size();
}

// ---------------------------------------------------------------------------------------------
// Hooks

namespace {

// The physics system's own components, whose contact hooks are the empty defaults: calling
// them would do nothing. A type derived from one of them (which may listen) is not matched.
bool HearsNoContacts(const Component& c) {
    const std::type_info* type = &typeid(c);
    return type == &typeid(Rigidbody) || type == &typeid(BoxCollider) ||
           type == &typeid(SphereCollider) || type == &typeid(CapsuleCollider) ||
           type == &typeid(MeshCollider);
}

// Calls the hook on every enabled component of the objects that hear from this collider: its
// own object and its body's.
template <class F> void Notify(World& world, Collider& side, std::string_view hook, F&& call) {
    GameObject* objects[2] = {&side.gameObject(), nullptr};
    if (Rigidbody* body = side.attachedRigidbody(); body && &body->gameObject() != objects[0]) {
        objects[1] = &body->gameObject();
    }
    for (GameObject* object : objects) {
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        const auto& components = object->components();
        if (components.size() < 2) {
            continue; // only its transform
        }
        // The receivers are taken before any hook runs, which may add or destroy components.
        constexpr std::size_t INLINE = 8;
        std::array<Ref<Component>, INLINE> inline_;
        std::vector<Ref<Component>> spill;
        const std::size_t count = components.size() - 1; // [0] is the transform
        if (count > INLINE) {
            spill.reserve(count);
        }
        std::size_t n = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = components[i + 1].get();
            if (HearsNoContacts(*c)) {
                continue;
            }
            if (count > INLINE) {
                spill.emplace_back(c);
            } else {
                inline_[n] = Ref<Component>(c);
            }
            ++n;
        }
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = (count > INLINE ? spill[i] : inline_[i]).get();
            if (c != nullptr && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy()) {
                world.CallHook(*c, hook, [&] { call(*c); });
            }
        }
    }
}

// Fills a collision as one side sees it; the contact list keeps its capacity between hooks.
void ViewFrom(Collision& collision, Collider& self, Collider& other, const ContactEvent& e,
              bool fromA) {
    collision.contacts.clear();
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.relativeVelocity = fromA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    for (int i = 0; i < e.contactCount; ++i) {
        const auto& c = e.contacts[static_cast<std::size_t>(i)];
        ContactPoint p;
        p.point = fromA ? c.pointOnB : c.pointOnA;
        p.normal = fromA ? c.normalOnB : -c.normalOnB;
        p.separation = c.distance;
        p.thisCollider = &self;
        p.otherCollider = &other;
        collision.contacts.push_back(p);
    }
}

// Whether any component but the transform may hear this collider's hooks.
bool HasListeners(Collider& side) {
    if (side.gameObject().components().size() > 1) {
        return true;
    }
    Rigidbody* body = side.attachedRigidbody();
    return body != nullptr && body->gameObject().components().size() > 1;
}

// One collision per depth of nested hooks (a hook that ends a pair sends its exit at once), so
// that sending allocates nothing once warm.
Collision& ScratchCollision(PhysicsSystem::Impl& impl) {
    while (impl.collisionPool.size() <= impl.sendDepth) {
        impl.collisionPool.push_back(std::make_unique<Collision>());
    }
    return *impl.collisionPool[impl.sendDepth];
}

void Send(World& world, PhysicsSystem::Impl& impl, const ContactEvent& e) {
    static constexpr std::string_view TRIGGER_HOOKS[] = {"OnTriggerEnter", "OnTriggerStay",
                                                         "OnTriggerExit"};
    static constexpr std::string_view COLLISION_HOOKS[] = {"OnCollisionEnter", "OnCollisionStay",
                                                           "OnCollisionExit"};
    const auto phase = static_cast<std::size_t>(e.phase);
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? e.a : e.b).get();
        Collider* other = (side == 0 ? e.b : e.a).get();
        if (self == nullptr || other == nullptr) {
            return;
        }
        if (e.trigger) {
            Ref<Collider> otherRef(other);
            Notify(world, *self, TRIGGER_HOOKS[phase], [&](Component& c) {
                if (Collider* o = otherRef.get()) {
                    switch (e.phase) {
                    case Phase::Enter:
                        c.OnTriggerEnter(*o);
                        break;
                    case Phase::Stay:
                        c.OnTriggerStay(*o);
                        break;
                    case Phase::Exit:
                        c.OnTriggerExit(*o);
                        break;
                    }
                }
            });
        } else {
            if (!HasListeners(*self)) {
                continue;
            }
            Collision& collision = ScratchCollision(impl);
            ViewFrom(collision, *self, *other, e, side == 0);
            struct Depth {
                std::size_t& depth;
                explicit Depth(std::size_t& d) : depth(d) { ++depth; }
                ~Depth() { --depth; }
            } nested(impl.sendDepth);
            Ref<Collider> otherRef(other);
            Notify(world, *self, COLLISION_HOOKS[phase], [&](Component& c) {
                if (!otherRef) {
                    return;
                }
                switch (e.phase) {
                case Phase::Enter:
                    c.OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    c.OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    c.OnCollisionExit(collision);
                    break;
                }
            });
        }
    }
}

glm::vec3 VelocityOf(const ColliderState* cs) {
    return cs->body ? cs->body->preStepVelocity : glm::vec3(0.0f);
}

} // namespace

void PhysicsSystem::SendHooks() {
    Impl& impl = *_impl;
    std::vector<ContactEvent> events = std::move(impl.events);
    std::vector<const Impl::Pair*> ended = std::move(impl.ended);
    events.clear();
    ended.clear();
    events.reserve(impl.current.size() + impl.pairs.size());
    auto make = [](Phase phase, const Impl::Pair& pair) {
        ContactEvent e{phase,
                       pair.key.trigger,
                       Ref<Collider>(pair.a->collider),
                       Ref<Collider>(pair.b->collider),
                       pair.key.a,
                       pair.key.b};
        if (phase != Phase::Exit) {
            e.contactCount = pair.contactCount;
            e.contacts = pair.contacts;
        }
        e.velocityA = VelocityOf(pair.a);
        e.velocityB = VelocityOf(pair.b);
        return e;
    };
    // Both lists are sorted by key: one walk finds the enters, stays and exits.
    std::size_t before = 0;
    for (const Impl::Pair& pair : impl.current) {
        while (before < impl.pairs.size() && impl.pairs[before].key < pair.key) {
            ended.push_back(&impl.pairs[before++]);
        }
        const bool stays = before < impl.pairs.size() && impl.pairs[before].key == pair.key;
        if (stays) {
            ++before;
        }
        events.push_back(make(stays ? Phase::Stay : Phase::Enter, pair));
    }
    while (before < impl.pairs.size()) {
        ended.push_back(&impl.pairs[before++]);
    }
    for (const Impl::Pair* pair : ended) {
        events.push_back(make(Phase::Exit, *pair));
    }
    impl.pairs.swap(impl.current);
    impl.current.clear();
    const std::uint64_t edits = ++impl.pairEdits;
    for (const ContactEvent& e : events) {
        // A pair that ended during an earlier hook of this step (a collider disabled or
        // destroyed) has had its exit already.
        if (e.phase != Phase::Exit && impl.pairEdits != edits &&
            !impl.HasPair(Impl::PairKey{e.idA, e.idB, e.trigger})) {
            continue;
        }
        Send(world(), impl, e);
    }
    events.clear(); // lets go of the references before the next step
    ended.clear();
    impl.events = std::move(events);
    impl.ended = std::move(ended);
}

void PhysicsSystem::SendExit(const Ref<Collider>& a, const Ref<Collider>& b, bool trigger) {
    ContactEvent e{Phase::Exit, trigger, a, b, 0, 0};
    Send(world(), *_impl, e);
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

struct RayAll : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int index;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    RayAll() { m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject,
                        r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                        r.m_hitFraction, normal});
        m_collisionObject = r.m_collisionObject; // marks the callback as having hit
        return m_closestHitFraction;             // and keeps looking for the others
    }
};

struct SweepHits : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int index;
        float fraction;
        btVector3 normal;
        btVector3 point;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_hitCollisionObject,
                        r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                        r.m_hitFraction, normal, r.m_hitPointLocal});
        return m_closestHitFraction;
    }
};

struct OverlapAll : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 1e-4f) {
            return 0.0f;
        }
        if (w0->getCollisionObject() == query) {
            hits.emplace_back(w1->getCollisionObject(), index1);
        } else {
            hits.emplace_back(w0->getCollisionObject(), index0);
        }
        return 0.0f;
    }
};

Rigidbody* BodyOfHit(const ColliderState& cs) {
    return cs.body ? cs.body->body : nullptr;
}

} // namespace

void PhysicsSystem::SyncForQuery() {
    const Impl& impl = *_impl;
    if (impl.changed || impl.syncedFrame != world().timeState().frameCount ||
        impl.syncedStep != _stats.steps) {
        SyncTransforms();
    }
}

namespace {

// The nearest wanted hit; what it skips (other layers, triggers, the collider the ray starts
// in) does not shorten the ray.
struct RayClosest : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers = false;
    glm::vec3 origin{0.0f};
    ColliderState* best = nullptr;
    btVector3 normal;
    RayClosest() { m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        ColliderState* cs = ColliderOf(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!Wanted(cs, mask, triggers) || cs->collider->Contains(origin)) {
            return m_closestHitFraction;
        }
        best = cs;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

} // namespace

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance, LayerMask mask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) {
        return false;
    }
    SyncForQuery();
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, MAX_QUERY_DISTANCE);
    RayClosest ray;
    ray.mask = mask;
    ray.triggers = triggers == QueryTriggers::Collide ||
                   (triggers == QueryTriggers::UseGlobal && _queriesHitTriggers);
    ray.origin = origin;
    _impl->world.rayTest(ToBt(origin), ToBt(origin + dir * reach), ray);
    if (ray.best == nullptr) {
        return false;
    }
    hit.distance = ray.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = ToGlm(ray.normal.length2() > 0 ? ray.normal.normalized() : ray.normal);
    hit.collider = ray.best->collider;
    hit.rigidbody = BodyOfHit(*ray.best);
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const glm::vec3& origin,
                                                  const glm::vec3& direction, float maxDistance,
                                                  LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> result;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) {
        return result;
    }
    SyncForQuery();
    const bool withTriggers = triggers == QueryTriggers::Collide ||
                              (triggers == QueryTriggers::UseGlobal && _queriesHitTriggers);
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, MAX_QUERY_DISTANCE);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    RayAll ray;
    _impl->world.rayTest(from, to, ray);
    for (const RayAll::Hit& h : ray.hits) {
        ColliderState* cs = ColliderOf(h.object, h.index);
        if (!Wanted(cs, mask, withTriggers) || cs->collider->Contains(origin)) {
            continue;
        }
        const float distance = h.fraction * reach;
        auto same = std::find_if(result.begin(), result.end(),
                                 [&](const RaycastHit& r) { return r.collider == cs->collider; });
        if (same != result.end()) {
            if (same->distance <= distance) {
                continue;
            }
            result.erase(same);
        }
        RaycastHit r;
        r.distance = distance;
        r.point = origin + dir * distance;
        r.normal = ToGlm(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
        r.collider = cs->collider;
        r.rigidbody = BodyOfHit(*cs);
        result.push_back(r);
    }
    std::stable_sort(result.begin(), result.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance < y.distance;
    });
    return result;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& centre, float radius,
                                                    LayerMask mask, QueryTriggers triggers) {
    std::vector<Collider*> result;
    if (!(radius >= 0.0f)) {
        return result;
    }
    SyncForQuery();
    const bool withTriggers = triggers == QueryTriggers::Collide ||
                              (triggers == QueryTriggers::UseGlobal && _queriesHitTriggers);
    btSphereShape shape(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapAll overlap;
    overlap.query = &query;
    _impl->world.contactTest(&query, overlap);
    for (auto& [object, index] : overlap.hits) {
        ColliderState* cs = ColliderOf(object, index);
        if (Wanted(cs, mask, withTriggers) &&
            std::find(result.begin(), result.end(), cs->collider) == result.end()) {
            result.push_back(cs->collider);
        }
    }
    return result;
}

bool PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                               RaycastHit& hit, float maxDistance, LayerMask mask,
                               QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) {
        return false;
    }
    // Colliders the ball starts in are not hit, as a ray from inside passes through.
    const std::vector<Collider*> inside =
        OverlapSphere(origin, radius, mask, QueryTriggers::Collide);
    const bool withTriggers = triggers == QueryTriggers::Collide ||
                              (triggers == QueryTriggers::UseGlobal && _queriesHitTriggers);
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, MAX_QUERY_DISTANCE);
    btSphereShape shape(radius);
    SweepHits sweep;
    _impl->world.convexSweepTest(
        &shape, btTransform(btQuaternion::getIdentity(), ToBt(origin)),
        btTransform(btQuaternion::getIdentity(), ToBt(origin + dir * reach)), sweep);
    bool found = false;
    for (const SweepHits::Hit& h : sweep.hits) {
        ColliderState* cs = ColliderOf(h.object, h.index);
        if (!Wanted(cs, mask, withTriggers) ||
            std::find(inside.begin(), inside.end(), cs->collider) != inside.end()) {
            continue;
        }
        const float distance = h.fraction * reach;
        if (found && distance >= hit.distance) {
            continue;
        }
        found = true;
        hit.distance = distance;
        hit.point = ToGlm(h.point);
        hit.normal = ToGlm(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
        hit.collider = cs->collider;
        hit.rigidbody = BodyOfHit(*cs);
    }
    return found;
}

} // namespace engine
