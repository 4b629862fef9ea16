#pragma once

#include <vector>

namespace engine {

// One point of a curve: the value at a time and the slopes on either side of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key
    float outTangent = 0.0f; // slope leaving the key

    constexpr bool operator==(const Keyframe&) const = default;
};

// What a curve does before its first key or after its last one.
enum class CurveWrap { Clamp, Loop, PingPong };

// A keyframed curve with cubic Hermite segments: designer-drawn easing, falloffs and particle
// sizes over a lifetime. An empty curve evaluates to 0; one key gives a constant.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; } // sorted by time
    int AddKey(const Keyframe& key);                            // index of the new key
    void SetKeys(std::vector<Keyframe> keys);
    // Sets every tangent to the slope towards the neighbouring keys, making the curve piecewise
    // linear; loaders use it for keys written without tangents.
    void SetLinearTangents();

    CurveWrap preWrap() const { return _preWrap; }
    CurveWrap postWrap() const { return _postWrap; }
    void SetPreWrap(CurveWrap wrap) { _preWrap = wrap; }
    void SetPostWrap(CurveWrap wrap) { _postWrap = wrap; }

    bool operator==(const AnimationCurve&) const = default;

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> _keys;
    CurveWrap _preWrap = CurveWrap::Clamp;
    CurveWrap _postWrap = CurveWrap::Clamp;
};

} // namespace engine
