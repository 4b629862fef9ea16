#pragma once

namespace engine {

class World;

// Makes the physics components available to templates by name ("Rigidbody", "BoxCollider",
// "SphereCollider", "CapsuleCollider", "MeshCollider", "FixedJoint", "HingeJoint",
// "ConeTwistJoint", "Ragdoll") and the probes ("ContactCounter", "RayProbe", "VelocityDriver").
// Safe to call more than once.
void RegisterPhysicsComponents();

// Gives a world its physics: loads the layer names and the collision matrix from content when
// the asset root has "Physics/Layers" (an error there is logged and the defaults stay), and
// adds the physics system unless the world has one. Gives the system.
class PhysicsSystem;
PhysicsSystem& InstallPhysics(World& world);

} // namespace engine
