#pragma once

#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The game's maths helpers. Angles are in degrees unless a name says radians; rotations follow
// the frame of Transform (Y up, +Z forward, Euler angles applied about Z, then X, then Y).
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG2RAD = PI / 180.0f;
    static constexpr float RAD2DEG = 180.0f / PI;
    static constexpr float EPSILON = std::numeric_limits<float>::epsilon();
    static constexpr float INFINITY_F = std::numeric_limits<float>::infinity();

    // Rotations.
    // Turns +Z onto forward with +Y as close to up as it can be; identity for a zero forward.
    static glm::quat LookRotation(const glm::vec3& forward,
                                  const glm::vec3& up = {0.0f, 1.0f, 0.0f});
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis); // identity for a zero axis
    static glm::quat Euler(const glm::vec3& degrees);                 // Z, then X, then Y
    static glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
    static glm::vec3 ToEuler(const glm::quat& rotation);            // degrees, each in [0, 360)
    static float Angle(const glm::quat& a, const glm::quat& b);     // 0..180
    static float Angle(const glm::vec3& from, const glm::vec3& to); // 0..180; 0 for a zero vector
    // The angle from one vector to the other, signed by the turn about axis (-180..180).
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    // Turns current towards target by at most maxRadians and changes its length by at most
    // maxMagnitudeDelta.
    static glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target,
                                   float maxRadians, float maxMagnitudeDelta);
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t); // t clamped

    // Scalars and vectors.
    static float MoveTowards(float current, float target, float maxDelta);
    static glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target,
                                 float maxDistance);
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target,
                                 float maxDistance);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float Lerp(float a, float b, float t); // t clamped to [0, 1]
    static float LerpUnclamped(float a, float b, float t);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
    static float LerpAngle(float a, float b, float t);       // the short way round
    static float InverseLerp(float a, float b, float value); // clamped; 0 when a == b
    static bool Approximately(float a, float b);
    static float Round(float value);    // half to even: 0.5 -> 0, 1.5 -> 2
    static int RoundToInt(float value); // half to even
    static int FloorToInt(float value);
    static int CeilToInt(float value);
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    static float Repeat(float t, float length);           // t wrapped into [0, length)
    static float PingPong(float t, float length);         // t bounced between 0 and length
    static float DeltaAngle(float current, float target); // shortest difference, -180..180
    static float Sign(float value); // 1 for zero and positive values, -1 for negative ones
    // Follows target like a critically damped spring that reaches it in about smoothTime;
    // velocity carries the state between calls. deltaTime defaults to Time::deltaTime().
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = INFINITY_F, float deltaTime = -1.0f);
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target,
                                glm::vec3& velocity, float smoothTime, float maxSpeed = INFINITY_F,
                                float deltaTime = -1.0f);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed = INFINITY_F, float deltaTime = -1.0f);
};

} // namespace engine
