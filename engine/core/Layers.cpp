/*
 * Keeps one process-wide table of layer names and translates between names, indices and bit masks.
 * Lookups and renames both reach the table through Names(), which builds it on first use, so a
 * rename affects later lookups but not masks already computed.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

std::array<std::string, Layers::COUNT>& Names() {
    static std::array<std::string, Layers::COUNT> names = [] {
        std::array<std::string, Layers::COUNT> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int layer = 0; layer < COUNT; ++layer) {
        // The lowest layer wins when two share a name.
        if (names[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return IsValid(layer) ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("Layers: no layer is named \"" + std::string(name) + "\"");
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9.
        mask |= 1u << layer;
    }
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    if (IsValid(layer)) {
        Names()[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

void Layers::SetNames(const std::array<std::string, COUNT>& names) {
    // Replaces every entry, layer 0 included, without putting "Default" back.
    Names() = names;
}

void Layers::ResetNames() {
    Names() = {};
    Names()[0] = "Default";
}

} // namespace engine
