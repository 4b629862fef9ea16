#pragma once

#include "engine/core/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;

// The queries and layer helpers as gameplay calls them, on the current world's physics system.
// Without a current world or physics system the queries find nothing.
class Physics {
public:
    // Every layer; what "all ordinarily hit layers" means in gameplay code.
    static constexpr LayerMask DEFAULT_RAYCAST_LAYERS = LayerMask::Everything();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITY_DISTANCE,
                        LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = INFINITY_DISTANCE,
                        LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = INFINITY_DISTANCE,
                                              LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = INFINITY_DISTANCE,
                           LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                LayerMask mask = DEFAULT_RAYCAST_LAYERS,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Layers by name (engine::Layers, filled from content by PhysicsLayers).
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);

    // "Unlimited length": long enough for any level, short enough for float sweeps.
    static constexpr float INFINITY_DISTANCE = 1.0e6f;
};

} // namespace engine
