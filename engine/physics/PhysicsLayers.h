#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Which layers meet which: the collision matrix, the same for collisions and triggers. Every
// pair meets until content or code says otherwise. The layer names live in engine::Layers;
// LoadFromContent fills both from "Physics/Layers":
//   { "layers": { "0": "Default", "12": "Ragdoll", ... },
//     "ignore": [ ["Debris", "Agent"], ... ] }
class PhysicsLayers {
public:
    static constexpr const char* CONTENT_PATH = "Physics/Layers";

    static bool Meet(int a, int b);               // false for an invalid layer
    static void SetMeet(int a, int b, bool meet); // symmetric; ignored for an invalid layer
    // The layers that layer meets, one bit each.
    static std::uint32_t CollisionMask(int layer);
    // Everything meets everything again (names are left alone).
    static void Reset();
    // Changes whenever the matrix changes, so that the physics system re-filters its pairs.
    static std::uint64_t version();

    // Reads names and matrix from JSON; throws AssetError naming `source` and the
    // entry that is wrong (an index outside 0..31, a name used twice, an unknown layer in the
    // matrix). Nothing changes when it throws.
    static void Load(const nlohmann::json& description, const std::string& source);
    // Load from the asset root's "Physics/Layers".
    static void LoadFromContent();
};

} // namespace engine
