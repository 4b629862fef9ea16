/*
 * Connects the physics library to the rest of the engine in two independent steps: one binds
 * component types to the names that templates use, the other prepares a world to simulate them.
 * The layer tables are static and shared, while the physics system belongs to a single world.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactCounter.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RayProbe.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VelocityDriver.h"

#include <exception>

namespace engine {

// These strings are what templates refer to, so renaming one breaks the content that uses it, even
// if the class keeps its name.
void RegisterPhysicsComponents() {
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<MeshCollider>("MeshCollider");
    RegisterComponent<FixedJoint>("FixedJoint");
    RegisterComponent<HingeJoint>("HingeJoint");
    RegisterComponent<ConeTwistJoint>("ConeTwistJoint");
    RegisterComponent<Ragdoll>("Ragdoll");
    RegisterComponent<ContactCounter>("ContactCounter");
    RegisterComponent<RayProbe>("RayProbe");
    RegisterComponent<VelocityDriver>("VelocityDriver");
}

PhysicsSystem& InstallPhysics(World& world) {
    if (Assets::Exists(PhysicsLayers::CONTENT_PATH)) {
        // A failure here must not stop the world from getting its physics, so it is logged and the
        // function carries on. Only exceptions derived from std::exception are caught.
        try {
            PhysicsLayers::LoadFromContent();
        } catch (const std::exception& error) {
            Log::Error(std::string("physics layers not loaded: ") + error.what());
        }
    }
    // Comes after the layer loading, so a repeated call reads the layers again but keeps the
    // world's existing system, with everything registered in it.
    if (PhysicsSystem* existing = world.GetSystem<PhysicsSystem>()) {
        return *existing;
    }
    return world.AddSystem<PhysicsSystem>();
}

} // namespace engine
