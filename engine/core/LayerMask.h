/*
 * Stores a set of layers in one unsigned 32-bit value, bit n standing for layer n. Masks come from
 * an index, from names that Layers resolves, or from combining other masks, and Contains then
 * tests them.
 */
#pragma once

#include "engine/core/Layers.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// A set of layers, one bit per layer: what a ray cast or a collision test looks at.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    // Takes raw bits, not a layer index: LayerMask(3) holds layers 0 and 1, while Of(3) has value
    // 8.
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    constexpr bool Contains(int layer) const {
        // The range test must come first, as shifting by a negative count or by 32 is undefined.
        return layer >= 0 && layer < Layers::COUNT && (value & (1u << layer)) != 0;
    }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < Layers::COUNT ? LayerMask(1u << layer) : LayerMask();
    }
    static LayerMask FromNames(std::initializer_list<std::string_view> names) {
        return LayerMask(Layers::GetMask(names));
    }

    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace engine
