#include "engine/core/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

// The keyed quantity at a time: the first key before the first time, the last after the last
// time, in between blended or held by the mode.
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get,
             Mix mix) {
    if (keys.empty()) {
        return fallback;
    }
    if (mode == GradientMode::Fixed) {
        auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                   [](const Key& k, float t) { return k.time < t; });
        return get(at == keys.end() ? keys.back() : *at);
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    if (next == keys.begin()) {
        return get(keys.front());
    }
    if (next == keys.end()) {
        return get(keys.back());
    }
    const Key& a = *(next - 1);
    const Key& b = *next;
    float span = b.time - a.time;
    float t = span <= 0.0f ? 1.0f : (time - a.time) / span;
    return mix(get(a), get(b), t);
}

} // namespace

// Builds a gradient from keys in any order.
Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : _mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

// A ramp from `from` at 0 to `to` at 1, alpha included.
Gradient Gradient::Between(const Color& from, const Color& to) {
    return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

// Replaces both key lists, sorting each by time.
void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    std::stable_sort(_colorKeys.begin(), _colorKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

// The colour at a time: the colour keys give red, green and blue, the alpha keys the alpha.
// In Fixed mode a key's value holds from the previous key's time up to its own time.
Color Gradient::Evaluate(float time) const {
    Color rgb = Sample(
        _colorKeys, time, _mode, Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); });
    float alpha = Sample(
        _alphaKeys, time, _mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float t) { return a + (b - a) * t; });
    return rgb.WithAlpha(alpha);
}

} // namespace engine
