#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// A vertex of a graphic's mesh in its rectangle's space.
struct UiMeshVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color = Color::White(); // times the graphic's colour
    bool ownColor = false;        // the colour stands as it is (a text's colour tag); only
                                  // the tint and the alphas multiply it
};

// The triangles a graphic is made of, in its own space, before they are placed on screen.
struct UiMesh {
    std::vector<UiMeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const Color& color = Color::White());
    void AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c);
    // A convex polygon, as a fan from its first point.
    void AddConvex(std::span<const UiMeshVertex> polygon);

    // Keeps only what lies inside a convex region (corners counter-clockwise); uvs follow.
    UiMesh ClippedTo(std::span<const glm::vec2> convexRegion) const;
    // Keeps only the part inside any of several convex regions.
    UiMesh ClippedToAny(const std::vector<std::vector<glm::vec2>>& regions) const;
};

} // namespace engine
