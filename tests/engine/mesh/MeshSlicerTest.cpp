// Slicing meshes and objects: closed halves that keep the whole volume, the cut face, and the
// objects made for the halves.
#include "engine/mesh/MeshSlicer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/mesh/MeshMeasure.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// Cuts each solid and measures both halves: they must be closed, share out the whole volume and
// keep to their own side of the plane.
TEST(MeshSlicerTest, SlicedSolidsGiveClosedHalvesThatHoldAllTheirVolume) {
    struct Case {
        const char* name;
        Mesh mesh;
        glm::vec3 point;
        glm::vec3 normal;
    };
    // Several normals are not of unit length, so Slice must cope with any scale of them. The torus
    // gives a cut section with two outlines instead of one.
    const Case cases[] = {
        {"box, level cut", Primitives::Box({2, 1, 3}), {0, 0.1f, 0}, {0, 1, 0}},
        {"box, tilted cut", Primitives::Box({1, 1, 1}), {0.1f, 0, 0}, {0.4f, 1, -0.2f}},
        {"box, corner cut", Primitives::Box({1, 1, 1}), {0.4f, 0.4f, 0.4f}, {1, 1, 1}},
        {"sphere", Primitives::Sphere(0.5f, 16, 8), {0, 0.13f, 0}, {0.2f, 1, 0.1f}},
        {"cylinder, along its axis",
         Primitives::Cylinder(0.5f, 2.0f, 12),
         {0.05f, 0, 0},
         {1, 0, 0.3f}},
        {"torus, through its hole", Primitives::Torus(0.5f, 0.2f, 16, 8), {0, 0, 0.01f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // An open input could not be expected to give closed halves, so the primitive itself is
        // checked first.
        ASSERT_TRUE(MeshMeasure::IsClosed(c.mesh)) << c.name;
        const SlicedMesh pieces = MeshSlicer::Slice(c.mesh, c.point, c.normal);
        EXPECT_TRUE(pieces.cut) << c.name;
        EXPECT_TRUE(MeshMeasure::IsClosed(pieces.upper)) << c.name;
        EXPECT_TRUE(MeshMeasure::IsClosed(pieces.lower)) << c.name;
        EXPECT_TRUE(pieces.upper.Validate().empty()) << c.name << ": " << pieces.upper.Validate();
        const double whole = MeshMeasure::Volume(c.mesh);
        const double upper = MeshMeasure::Volume(pieces.upper);
        const double lower = MeshMeasure::Volume(pieces.lower);
        EXPECT_GT(upper, 0.0) << c.name;
        EXPECT_GT(lower, 0.0) << c.name;
        // The tolerance grows with the solid: the first box has volume 6 and may be off by 0.0006.
        EXPECT_NEAR(upper + lower, whole, whole * 1e-4) << c.name;
        // The upper piece lies on the normal's side.
        const glm::vec3 n = glm::normalize(c.normal);
        for (const glm::vec3& p : pieces.upper.positions) {
            ASSERT_GE(glm::dot(p - c.point, n), -1e-4f) << c.name;
        }
        for (const glm::vec3& p : pieces.lower.positions) {
            ASSERT_LE(glm::dot(p - c.point, n), 1e-4f) << c.name;
        }
    }
}

TEST(MeshSlicerTest, BoxHalvesHaveTheExpectedVolumesAndACapFacingTheCut) {
    // The box spans -1 to 1 on each axis, so a cut at y = 0.5 leaves heights of 0.5 and 1.5 and
    // volumes of 2 and 6.
    const Mesh box = Primitives::Box({2, 2, 2});
    const SlicedMesh pieces = MeshSlicer::Slice(box, {0, 0.5f, 0}, {0, 1, 0});
    EXPECT_NEAR(MeshMeasure::Volume(pieces.upper), 2.0 * 2.0 * 0.5, 1e-5);
    EXPECT_NEAR(MeshMeasure::Volume(pieces.lower), 2.0 * 2.0 * 1.5, 1e-5);
    // The cut face is the last sub-mesh: a 2 x 2 square, facing down on the upper piece.
    ASSERT_EQ(pieces.upper.subMeshCount(), box.subMeshCount() + 1);
    const SubMesh cap = pieces.upper.GetSubMesh(pieces.upper.subMeshCount() - 1);
    ASSERT_GT(cap.indexCount, 0u);
    double area = 0.0;
    for (std::uint32_t i = cap.indexStart; i < cap.indexStart + cap.indexCount; i += 3) {
        const glm::vec3& a = pieces.upper.positions[pieces.upper.indices[i]];
        const glm::vec3& b = pieces.upper.positions[pieces.upper.indices[i + 1]];
        const glm::vec3& c = pieces.upper.positions[pieces.upper.indices[i + 2]];
        // The cross product points the way the triangle's winding faces, and its length is twice
        // the triangle's area, hence the 0.5 below. Outward from the upper piece is down, so y
        // must be negative.
        const glm::vec3 facing = glm::cross(b - a, c - a);
        EXPECT_LT(facing.y, 0.0f);
        area += 0.5 * glm::length(facing);
        EXPECT_FLOAT_EQ(a.y, 0.5f);
    }
    EXPECT_NEAR(area, 4.0, 1e-5);
}

TEST(MeshSlicerTest, PlaneMissingTheMeshLeavesItWholeOnOneSide) {
    const Mesh box = Primitives::Box();
    // The plane lies far above the box, so all of it is on the side away from the normal and goes
    // to lower unchanged.
    const SlicedMesh pieces = MeshSlicer::Slice(box, {0, 5, 0}, {0, 1, 0});
    EXPECT_FALSE(pieces.cut);
    EXPECT_EQ(pieces.lower.triangleCount(), box.triangleCount());
    EXPECT_EQ(pieces.upper.triangleCount(), 0u);
}

TEST(MeshSlicerTest, MeshWithIndicesPastItsVerticesIsLeftUncut) {
    Mesh broken = Primitives::Box();
    // The index points past the last vertex of the box. Such a mesh gives two empty pieces, unlike
    // a plane that misses, where one piece holds the whole mesh; cut is false in both cases.
    broken.indices.back() = 1000;
    const SlicedMesh pieces = MeshSlicer::Slice(broken, {0, 0, 0}, {0, 1, 0});
    EXPECT_FALSE(pieces.cut);
    EXPECT_EQ(pieces.upper.triangleCount() + pieces.lower.triangleCount(), 0u);
}

// Cuts a rotated and stretched object, so the plane given in world space has to be brought into
// the mesh's own space and the pieces placed back where the object stood.
TEST(MeshSlicerTest, SliceObjectMakesTwoDrawnPiecesWithBodiesInTheWorldFrame) {
    World world;
    GameObject* parent = world.CreateObject("Wall");
    GameObject* part = world.CreateObject("Part", parent);
    part->transform().SetPosition({10, 0, 0});
    part->transform().SetRotation(Mathf::Euler(0, 0, 90)); // lying on its side
    // Centred on x = 10, the part reaches from 8 to 12, so the plane at 11 leaves 1 m on the upper
    // side and 3 m on the lower.
    part->transform().SetLocalScale({1, 4, 1});            // 4 m long, now along x
    part->SetLayer(3);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::make_shared<const Mesh>(Primitives::Box()));
    auto stone = std::make_shared<Material>();
    renderer->SetSharedMaterial(stone);
    auto cut = std::make_shared<Material>("Unlit/Color");

    // A cut across the long side at world x = 11: a quarter of the length on the +x side.
    const SlicedObjects pieces = MeshSlicer::SliceObject(*part, {11, 0, 0}, {1, 0, 0}, cut, true);
    ASSERT_NE(pieces.upper, nullptr);
    ASSERT_NE(pieces.lower, nullptr);
    EXPECT_EQ(pieces.upper->name(), "Part Upper");
    // The pieces become siblings of the source object, under the same parent, and take over its
    // layer.
    EXPECT_EQ(&pieces.upper->transform().parent()->gameObject(), parent);
    EXPECT_EQ(pieces.lower->layer(), 3);
    const auto* upperRenderer = pieces.upper->GetComponent<MeshRenderer>();
    // The box has one sub-mesh and the cut face adds another, so there are two materials: the
    // object's own first, the one passed for the cut last.
    ASSERT_EQ(upperRenderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(upperRenderer->sharedMaterials()[0], stone);
    EXPECT_EQ(upperRenderer->sharedMaterials()[1], cut);
    // The piece's mesh keeps the unscaled local size: a quarter of a unit box is 0.25. The world
    // bounds below include the scale and run from 11 to 12.
    EXPECT_NEAR(MeshMeasure::Volume(*upperRenderer->mesh()), 0.25, 1e-5); // in the unscaled mesh
    const Bounds bounds = upperRenderer->bounds();
    EXPECT_NEAR(bounds.min().x, 11.0f, 1e-4f);
    EXPECT_NEAR(bounds.max().x, 12.0f, 1e-4f);
    // Passing true as the last argument gives the pieces a body and a convex collider.
    EXPECT_NE(pieces.upper->GetComponent<Rigidbody>(), nullptr);
    ASSERT_NE(pieces.lower->GetComponent<MeshCollider>(), nullptr);
    EXPECT_TRUE(pieces.lower->GetComponent<MeshCollider>()->convex());

    // An object without a mesh gives nothing.
    GameObject* empty = world.CreateObject("Empty");
    const SlicedObjects none = MeshSlicer::SliceObject(*empty, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(none.upper, nullptr);
}

} // namespace
} // namespace engine
