// Arbitrary text as the physics layer file. A file is refused with an AssetError naming it and
// changing nothing, or gives a collision matrix that is symmetric.

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsLayers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PhysicsLayers::Reset();
    const std::uint64_t before = engine::PhysicsLayers::version();
    try {
        engine::PhysicsLayers::Load(engine::JsonText::Parse(text, "Physics/Layers.json"),
                                    "Physics/Layers.json");
    } catch (const engine::AssetError& fault) {
        if (fault.file() != "Physics/Layers.json" || engine::PhysicsLayers::version() != before) {
            std::abort();
        }
        return 0;
    }
    for (int a = 0; a < engine::Layers::COUNT; ++a) {
        for (int b = 0; b < engine::Layers::COUNT; ++b) {
            if (engine::PhysicsLayers::Meet(a, b) != engine::PhysicsLayers::Meet(b, a)) {
                std::abort();
            }
        }
    }
    return 0;
}
