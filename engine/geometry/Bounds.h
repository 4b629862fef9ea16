#pragma once

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box in some space: what a collider, a renderer or a mesh covers. A box made
// from a centre and a size is valid; Encapsulate grows it to take in points and other boxes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half the size on each axis, never negative

    Bounds() = default;
    Bounds(const glm::vec3& centre, const glm::vec3& size) : center(centre), extents(size * 0.5f) {}

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // The box from its corners (min must not exceed max on any axis).
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max) { *this = FromMinMax(min, max); }

    void Encapsulate(const glm::vec3& point) {
        SetMinMax(glm::min(min(), point), glm::max(max(), point));
    }
    void Encapsulate(const Bounds& other) {
        SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 lo = min();
        const glm::vec3 hi = max();
        return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
               point.y <= hi.y && point.z <= hi.z;
    }
    bool Intersects(const Bounds& other) const {
        const glm::vec3 d = glm::abs(center - other.center);
        const glm::vec3 e = extents + other.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }

    // The box that holds this one after the matrix moved, turned and scaled it.
    Bounds Transformed(const glm::mat4& matrix) const {
        const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
        glm::vec3 e{0.0f};
        for (int column = 0; column < 3; ++column) {
            e += glm::abs(glm::vec3(matrix[column])) * extents[column];
        }
        Bounds result;
        result.center = c;
        result.extents = e;
        return result;
    }

    bool operator==(const Bounds&) const = default;
};

} // namespace engine
