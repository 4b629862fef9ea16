#pragma once

#include "engine/geometry/Mesh.h"

namespace engine {

// Measures of a triangle mesh that tell whether it is a sound solid: what the slicer and the road
// builder promise, and what a convex collider or a buoyancy estimate needs.
class MeshMeasure {
public:
    // The enclosed volume (positive for outward-wound triangles), by the divergence theorem; only
    // meaningful for a closed mesh.
    static double Volume(const Mesh& mesh);
    // Every edge, with vertices at the same position taken as one, is shared by exactly two
    // triangles that run along it in opposite directions: the surface is watertight and wound
    // consistently.
    static bool IsClosed(const Mesh& mesh, float weldDistance = 1e-4f);
    static double SurfaceArea(const Mesh& mesh);
};

} // namespace engine
