#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The run's one random generator, shared by everything that rolls dice. The same seed gives the
// same sequence on every machine and library version: the generator is a Mersenne Twister
// (std::mt19937, whose output the C++ standard fixes) and the mappings to ranges, points and
// rotations are our own, using only exactly-rounded arithmetic (no distributions of the standard
// library, no sine or cosine). Main thread only.
class Random {
public:
    static constexpr std::uint32_t DEFAULT_SEED = 5489; // the state before any InitState

    static void InitState(std::uint32_t seed);

    static float value();                                       // in [0, 1], both ends included
    static int Range(int minInclusive, int maxExclusive);       // minInclusive when max <= min
    static float Range(float minInclusive, float maxInclusive); // either order

    static glm::vec3 insideUnitSphere(); // uniform in the ball of radius 1
    static glm::vec2 insideUnitCircle(); // uniform in the disc of radius 1
    static glm::vec3 onUnitSphere();     // uniform on the sphere, length 1
    static glm::quat rotation();         // uniform over all rotations, unit length

    // Puts the items in a uniformly random order (Fisher-Yates).
    template <class T> static void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Below(static_cast<std::uint32_t>(i)));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

    static std::uint32_t NextBits(); // the next raw 32 bits of the generator

private:
    static std::uint32_t Below(std::uint32_t bound); // uniform in [0, bound), bound > 0
    static float Signed();                           // uniform in [-1, 1]
};

} // namespace engine
