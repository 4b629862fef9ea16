#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

// The generator of the run: the documented single instance.
std::mt19937& Generator() {
    static std::mt19937 generator(Random::DEFAULT_SEED);
    return generator;
}

} // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

std::uint32_t Random::NextBits() {
    return static_cast<std::uint32_t>(Generator()());
}

// The top 24 bits, which a float holds exactly, over the largest 24-bit value: both 0 and 1 can
// come out, and the division is exactly rounded everywhere.
float Random::value() {
    return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

// Rejection drops the few low draws that would make some results likelier than others.
std::uint32_t Random::Below(std::uint32_t bound) {
    const std::uint32_t threshold = (0u - bound) % bound; // 2^32 mod bound
    std::uint32_t bits = NextBits();
    while (bits < threshold) {
        bits = NextBits();
    }
    return bits % bound;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The span can exceed INT_MAX; unsigned arithmetic wraps it back into range.
    const std::uint32_t span =
        static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(minInclusive);
    return static_cast<int>(static_cast<std::uint32_t>(minInclusive) + Below(span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float result = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding may land a hair outside the bounds; keep the promise that both are inclusive.
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    return std::clamp(result, low, high);
}

float Random::Signed() {
    return value() * 2.0f - 1.0f;
}

// Rejection from the enclosing cube: uniform, and no trigonometry.
glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const float x = Signed(); // one draw per statement: argument order is unspecified
        const float y = Signed();
        const float z = Signed();
        const glm::vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const glm::vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

// A point of the ball pushed out to the surface; points too near the centre carry too little
// direction and are drawn again.
glm::vec3 Random::onUnitSphere() {
    for (;;) {
        const float x = Signed(); // one draw per statement: argument order is unspecified
        const float y = Signed();
        const float z = Signed();
        const glm::vec3 p(x, y, z);
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) {
            return p / std::sqrt(lengthSquared);
        }
    }
}

// A point of the 4D ball normalised: uniform over unit quaternions, hence over rotations.
glm::quat Random::rotation() {
    for (;;) {
        const float w = Signed();
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const float lengthSquared = w * w + x * x + y * y + z * z;
        if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) {
            const float length = std::sqrt(lengthSquared);
            return glm::quat(w / length, x / length, y / length, z / length);
        }
    }
}

} // namespace engine
