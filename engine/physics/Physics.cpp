/*
 * Forwards static gameplay calls to whichever physics system is current, looked up afresh on every
 * call so that no pointer outlives a change of world. Queries and gravity need that system and
 * fall back to a neutral answer without it. Layer names and the collision matrix are reached
 * through static tables instead, so those calls work with no physics system at all.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Without a system the && stops before the call, so hit keeps whatever the caller had in it; read
// it only after a true result.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics && physics->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

// Passing a RaycastHit as the third argument selects the overload above, so this does not call
// itself.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics ? physics->RaycastAll(origin, direction, maxDistance, mask, triggers)
                   : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, LayerMask mask,
                         QueryTriggers triggers) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics &&
           physics->SphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics ? physics->OverlapSphere(centre, radius, mask, triggers)
                   : std::vector<Collider*>{};
}

int Physics::NameToLayer(std::string_view name) {
    return Layers::NameToLayer(name);
}

std::string Physics::LayerToName(int layer) {
    return Layers::LayerToName(layer);
}

std::uint32_t Physics::GetMask(std::initializer_list<std::string_view> names) {
    return Layers::GetMask(names);
}

// The table stores which layers meet, the opposite of ignoring, so the flag is inverted:
// IgnoreLayerCollision(3, 5) stores false for that pair, and passing false as the third argument
// stores true.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsLayers::SetMeet(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsLayers::Meet(a, b);
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics && physics->queriesHitTriggers();
}

// The setting lives in the system, so without one the call is dropped and not remembered for a
// system added later.
void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) {
        physics->SetQueriesHitTriggers(hit);
    }
}

// With no system this gives a default of 9.81 downwards along Y, whatever was passed to SetGravity
// before.
glm::vec3 Physics::gravity() {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics ? physics->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) {
        physics->SetGravity(gravity);
    }
}

} // namespace engine
