#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds a curve from keys in any order.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

// A flat line over [timeStart, timeEnd].
AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

// A straight line from one value to another.
AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

// An S-shaped ease with zero slopes at both ends.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

// Replaces the keys, keeping them sorted by time (stable for equal times).
void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Inserts a key after the keys with the same or an earlier time.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const auto index = at - _keys.begin();
    _keys.insert(at, key);
    return static_cast<int>(index);
}

// Gives every key the slopes of the straight segments around it.
void AnimationCurve::SetLinearTangents() {
    const size_t n = _keys.size();
    for (size_t i = 0; i < n; ++i) {
        auto slope = [&](size_t a, size_t b) {
            float dt = _keys[b].time - _keys[a].time;
            return dt == 0.0f ? 0.0f : (_keys[b].value - _keys[a].value) / dt;
        };
        _keys[i].inTangent = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
        _keys[i].outTangent = i + 1 < n ? slope(i, i + 1) : (n > 1 ? slope(n - 2, n - 1) : 0.0f);
    }
}

// Maps a time outside the keyed range into it, by the wrap mode of that side.
float AnimationCurve::WrapTime(float time) const {
    const float start = _keys.front().time;
    const float end = _keys.back().time;
    const float length = end - start;
    if (length <= 0.0f || (time >= start && time <= end)) {
        return std::clamp(time, start, end);
    }
    CurveWrap wrap = time < start ? _preWrap : _postWrap;
    float offset = time - start;
    switch (wrap) {
    case CurveWrap::Clamp:
        return std::clamp(time, start, end);
    case CurveWrap::Loop:
        return start + (offset - std::floor(offset / length) * length);
    case CurveWrap::PingPong: {
        float doubled = offset - std::floor(offset / (2.0f * length)) * (2.0f * length);
        return start + (doubled <= length ? doubled : 2.0f * length - doubled);
    }
    }
    return std::clamp(time, start, end);
}

// The curve's value at a time: Hermite interpolation between the two keys around it.
float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (_keys.size() == 1) {
        return _keys.front().value;
    }
    time = WrapTime(time);
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == _keys.begin()) {
        return _keys.front().value;
    }
    if (next == _keys.end()) {
        return _keys.back().value;
    }
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) {
        return b.value;
    }
    const float t = (time - a.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace engine
