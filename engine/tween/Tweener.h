#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The value between a and b at progress t; t outside [0, 1] carries on past the ends, so Back
// and Elastic eases overshoot.
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec4 TweenLerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return Color::LerpUnclamped(a, b, t);
}
// Rotations take the short way round.
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? a : end; // glm's slerp does not extrapolate safely
    }
    return glm::normalize(glm::slerp(a, end, t));
}

// A tween of one value through a getter and a setter: from the value the getter gives when the
// tween first plays (or a value given with From) to the end value (relative: the start plus the
// end value). The setter is not called once the target is gone.
template <class T> class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

    // Starts from this value instead of the current one.
    Tweener& From(T startValue) {
        _start = startValue;
        _hasFrom = true;
        return *this;
    }
    // The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true) {
        _relative = relative;
        return *this;
    }
    const T& startValue() const { return _start; }
    const T& endValue() const { return _end; }

protected:
    void Startup() override {
        if (!_hasFrom && _getter) {
            _start = _getter();
        }
        if (_relative) {
            _end = Combine(_start, _end);
        }
    }
    void Render(float /*from*/, float to, bool /*rewinding*/) override {
        if (!TargetLost() && _setter) {
            _setter(TweenLerp(_start, _end, to));
        }
    }

private:
    static T Combine(const T& start, const T& offset) {
        if constexpr (std::is_same_v<T, glm::quat>) {
            return start * offset;
        } else {
            return start + offset;
        }
    }

    Getter _getter;
    Setter _setter;
    T _start{};
    T _end{};
    bool _hasFrom = false;
    bool _relative = false;
};

} // namespace engine
