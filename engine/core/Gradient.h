#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A colour (alpha ignored) at a time in [0, 1] of a gradient.
struct GradientColorKey {
    Color color;
    float time = 0.0f;

    bool operator==(const GradientColorKey&) const = default;
};

// An opacity at a time in [0, 1] of a gradient.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;

    bool operator==(const GradientAlphaKey&) const = default;
};

// Blend: colours fade between keys; Fixed: each key's colour holds until the next key.
enum class GradientMode { Blend, Fixed };

// A colour ramp over [0, 1] with separate colour and alpha keys: particle colour over lifetime,
// trail fades, health-bar tints. Without keys it is opaque white.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // A two-key ramp from one colour (with its alpha) to another.
    static Gradient Between(const Color& from, const Color& to);

    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; } // by time
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; } // by time
    GradientMode mode() const { return _mode; }
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    void SetMode(GradientMode mode) { _mode = mode; }

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

} // namespace engine
