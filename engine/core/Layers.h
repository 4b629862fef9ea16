#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and their names. Layer 0 is "Default"; the others are named by content
// (the physics layers "Road", "Agent", "Enemy", ...) through SetName or SetNames at start.
class Layers {
public:
    static constexpr int COUNT = 32;

    static int NameToLayer(std::string_view name); // -1 when no layer has that name
    static std::string LayerToName(int layer);     // "" for an unnamed or invalid layer
    // The mask with the named layers set; an unknown name adds nothing and logs a warning.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    static bool IsValid(int layer) { return layer >= 0 && layer < COUNT; }
    static void SetName(int layer, std::string name); // ignored for an invalid layer
    static void SetNames(const std::array<std::string, COUNT>& names);
    static void ResetNames(); // back to only "Default" on layer 0
};

} // namespace engine
