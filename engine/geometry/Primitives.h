#pragma once

#include "engine/geometry/Mesh.h"

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

// Builders of the primitive meshes that templates compose models from. Every mesh is centred on
// the origin with Y up, has normals, uvs and white colours, and its bounds set. Segment counts
// below their minimum are raised to it.
class Primitives {
public:
    static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
    // A UV sphere: segments around Y (at least 3), rings from pole to pole (at least 2).
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Upright, with caps; height is the full height.
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Upright; height is the full height including the two half-sphere ends (at least 2 radius).
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    // Base centred at -height/2, apex at +height/2, with a base cap.
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Lying in the XZ plane: ringRadius from the centre to the tube's middle, tubeRadius across.
    static Mesh Torus(float ringRadius = 0.5f, float tubeRadius = 0.2f, int segments = 24,
                      int sides = 12);
    // Facing +Y in the XZ plane, cut into subdivisions x subdivisions quads (at least 1).
    static Mesh Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);

    // The named primitive ("Box", "Sphere", "Cylinder", "Capsule", "Cone", "Torus", "Plane"),
    // shared between users; null for another name or malformed arguments. Without arguments it
    // has the default sizes; arguments in parentheses are the builder's, in order:
    // "Box(1, 2, 3)", "Plane(20, 200, 40)" (a road strip cut into 40 x 40 quads).
    static std::shared_ptr<const Mesh> Shared(std::string_view name);
};

} // namespace engine
