/*
 * Implements the rotation, interpolation, rounding, wrapping and smoothing helpers as static
 * functions. Larger helpers build on smaller ones: Repeat wraps values for DeltaAngle, which gives
 * the angle helpers their short way round, and MoveTowards limits the length change in the vector
 * RotateTowards. Nothing is stored between calls; a smoothing caller keeps the velocity and passes
 * it back each time. Only smoothing reads outside state, the engine's frame time, when it is given
 * no usable deltaTime.
 */
#include "engine/core/Mathf.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

// Serves both as the shortest length still treated as a direction and as the margin by which a dot
// product counts as 1 or -1.
constexpr float TINY = 1e-6f;

// An angle in degrees brought into [0, 360).
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its first argument: -30 stays -30 here and becomes 330.
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative number can round back up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// A negative step, such as the default -1, selects the frame time; 0 is a real step and is kept.
float ResolveDelta(float deltaTime) {
    return deltaTime >= 0.0f ? deltaTime : Time::deltaTime();
}

} // namespace

glm::quat Mathf::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float length = glm::length(forward);
    // Written as a negated comparison so that a NaN length also yields identity.
    if (!(length > TINY)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    glm::vec3 f = forward / length;
    // Right is up x forward, so +Y and +Z give +X. It is normalised below because up need be
    // neither unit length nor at right angles to forward; a zero up takes the fallback too.
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < TINY) {
        // Looking along up: any right axis will do; take the one closest to world +X, else +Z.
        glm::vec3 hint = std::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        r = hint - glm::dot(hint, f) * f;
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    // The columns are the images of +X, +Y and +Z, hence the order right, up, forward.
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Mathf::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    if (glm::length(from) < TINY || glm::length(to) < TINY) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    glm::vec3 a = glm::normalize(from);
    glm::vec3 b = glm::normalize(to);
    float d = glm::dot(a, b);
    if (d >= 1.0f - TINY) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // Must be handled before the general case, where s would approach 0 and be divided by.
    if (d <= -1.0f + TINY) {
        // Opposite: half a turn about any axis at right angles to from.
        glm::vec3 axis =
            glm::cross(std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), a);
        return glm::angleAxis(PI, glm::normalize(axis));
    }
    glm::vec3 axis = glm::cross(a, b);
    // With d = cos(angle), s is 2 cos(angle / 2) and the cross product has length sin(angle), so
    // dividing by s leaves sin(angle / 2) along the axis. For 90 degrees d = 0, s = 1.414 and w =
    // 0.707.
    float s = std::sqrt((1.0f + d) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

glm::quat Mathf::AngleAxis(float degrees, const glm::vec3& axis) {
    if (glm::length(axis) < TINY) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // glm::angleAxis expects radians and a unit axis.
    return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis));
}

glm::quat Mathf::Euler(const glm::vec3& degrees) {
    glm::quat z = glm::angleAxis(degrees.z * DEG2RAD, glm::vec3(0, 0, 1));
    glm::quat x = glm::angleAxis(degrees.x * DEG2RAD, glm::vec3(1, 0, 0));
    glm::quat y = glm::angleAxis(degrees.y * DEG2RAD, glm::vec3(0, 1, 0));
    // The rightmost factor acts first, so this order has to stay in step with ToEuler, which
    // inverts it.
    return y * x * z;
}

// Reads R = Ry * Rx * Rz back from the rotation matrix: row 1, column 2 is -sin x; with cos x
// away from zero, y comes from row 0 and 2 of column 2 and z from row 1 of columns 0 and 1. At
// x = +-90 degrees only y + z (or y - z) is defined and z is taken as 0.
glm::vec3 Mathf::ToEuler(const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation)); // m[column][row]
    // Rounding can push the entry slightly past 1, for which asin returns NaN.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With z taken as 0, column 0 is (cos y, 0, -sin y), which still gives y when cos x
        // vanishes.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

float Mathf::Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The dot is the
    // cosine of half the angle, hence the doubling below.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Near 1 acos magnifies rounding error, so rotations less than about 0.16 degrees apart count
    // as equal.
    return d > 1.0f - TINY ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

float Mathf::Angle(const glm::vec3& from, const glm::vec3& to) {
    float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Clamped because rounding can take the cosine of parallel vectors just past 1, where acos
    // gives NaN.
    return std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * RAD2DEG;
}

float Mathf::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float angle = Angle(from, to);
    // A zero dot product keeps the positive sign, so exactly opposite vectors give 180, not -180.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::quat Mathf::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below; it also snaps to the target once Angle reports 0, whatever
    // maxDegrees is.
    if (angle == 0.0f) {
        return to;
    }
    // The share of the turn allowed in this step: 30 of 90 degrees gives t = 1/3.
    float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

glm::vec3 Mathf::RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians,
                               float maxMagnitudeDelta) {
    float currentLength = glm::length(current);
    float targetLength = glm::length(target);
    // A vector near zero has no direction to turn, so only the straight-line step applies.
    if (currentLength < TINY || targetLength < TINY) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    glm::vec3 a = current / currentLength;
    glm::vec3 b = target / targetLength;
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // Kept when the remaining angle fits in maxRadians, which lands exactly on the target
    // direction.
    glm::vec3 direction = b;
    if (angle > maxRadians && angle > TINY) {
        glm::vec3 axis = glm::cross(a, b);
        if (glm::length(axis) < TINY) {
            // Opposite directions: turn about any axis at right angles to current.
            axis = glm::cross(a, std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
        }
        direction = glm::angleAxis(maxRadians, glm::normalize(axis)) * a;
    }
    // Direction and length change independently, each with its own limit.
    return direction * MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
}

glm::quat Mathf::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot and makes arrival exact, so callers can compare
    // with ==.
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

glm::vec2 Mathf::MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance) {
    glm::vec2 delta = target - current;
    float distance = glm::length(delta);
    // The zero test also protects the division below when maxDistance is negative.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

glm::vec3 Mathf::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach the caller's own target is returned, otherwise an unwrapped angle. From 350
    // towards 10 the difference is 20: a step of 30 returns 10, and a step of 5 returns 355.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Mathf::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
glm::vec3 Mathf::Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
glm::vec3 Mathf::LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    // Also works when a > b: for 10, 0 and value 2.5 it gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000; the fixed floor lets
    // values near zero still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), EPSILON * 8.0f);
}

// Rounds to the nearest integer and, on a tie, to the even one, whatever the rounding mode.
float Mathf::Round(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    float floor = std::floor(value);
    float fraction = value - floor;
    if (fraction > 0.5f) {
        return floor + 1.0f;
    }
    if (fraction < 0.5f) {
        return floor;
    }
    // For 2.5 the floor 2 is even and stays; for -2.5 the floor -3 is odd, giving -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int Mathf::RoundToInt(float value) {
    return static_cast<int>(Round(value));
}
int Mathf::FloorToInt(float value) {
    // A cast alone truncates towards zero; floor first makes -0.5 give -1.
    return static_cast<int>(std::floor(value));
}
int Mathf::CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

float Mathf::Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int Mathf::Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // floor rather than truncation wraps negatives upwards: t = -1 with length 3 gives -1 + 3 = 2.
    float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for a t just below a multiple of it.
    return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    t = Repeat(t, length * 2.0f);
    // One period is a rise and a fall. With length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Mathf::Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// The critically damped spring of Game Programming Gems 4 (chapter 1.10), with the speed limit
// applied to the change, and no overshoot past the target.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    deltaTime = ResolveDelta(deltaTime);
    // Keeps omega finite, and keeps an infinite maxSpeed times smoothTime from becoming NaN.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), close for small x: at x = 1 it gives 0.3683 against
    // 0.3679.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Moves the spring's target nearer when the gap was limited; originalTarget keeps the real one
    // for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    // Uses the incoming velocity through temp, so temp must be computed first. From 0 to 10 at
    // rest, with smoothTime 1 and deltaTime 0.5, temp is -10, velocity becomes 7.37 and result
    // 2.63.
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when result has passed the target from either side; result is then pinned there and
    // velocity ends at 0.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
    }
    return result;
}

glm::vec3 Mathf::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    deltaTime = ResolveDelta(deltaTime);
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    glm::vec3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float length = glm::length(change);
    if (length > maxChange && length > 0.0f) {
        // Scales the whole vector instead of clamping each component, so the limit does not bend
        // the path.
        change = change / length * maxChange;
    }
    glm::vec3 limitedTarget = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = limitedTarget + (change + temp) * decay;
    // A positive dot product means result lies beyond the target as seen from current.
    if (glm::dot(originalTarget - current, result - originalTarget) > 0.0f) {
        result = originalTarget;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Re-expresses target as the equivalent angle nearest current, so 350 to 10 heads for 370. The
    // result is not wrapped.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace engine
