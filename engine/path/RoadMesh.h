#pragma once

#include "engine/core/Reflect.h"
#include "engine/geometry/Mesh.h"
#include "engine/path/CubicPath.h"

#include <cstddef>

#include <glm/vec3.hpp>

namespace engine {

// The shape of a road swept along a path.
struct RoadSettings {
    float width = 4.0f;     // across, centred on the path
    float thickness = 0.3f; // from the surface down
    float spacing = 1.0f;   // metres between cross-sections (shorter on the last piece)
    float uvTiling = 4.0f;  // metres of road per texture repeat along it
    void Reflect(Reflector& r);
};

// Sweeps a flat road along a path: a box cross-section (the surface on the path, the underside
// `thickness` below it) at every `spacing` metres, kept level across (the road does not roll with
// the path). Sub-mesh 0 is the driving surface, sub-mesh 1 the underside, sides and, for an open
// path, the end caps, so the two can be drawn with different materials. Uvs run across the road
// in u (0 at the left edge, 1 at the right) and along it in v (distance / uvTiling). Normals are
// flat per face and triangles wind outward; the mesh is closed.
class RoadMesh {
public:
    static constexpr std::size_t MAX_SECTIONS = 200000; // 200 km at a metre, far past any level
    static Mesh Build(const CubicPath& path, const RoadSettings& settings);
};

} // namespace engine
