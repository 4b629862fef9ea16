/*
 * Checks the mesh container and the primitive builders that fill it. Each builder's result goes
 * through one parameterised test of lists, extent, normals and winding, and the lookup by name is
 * tested for sharing and for bad descriptions. The remaining tests cover recalculated normals and
 * bounds, appending one mesh to another, and the messages Validate gives for meshes broken on
 * purpose. Validate returns its finding as text, so the fault tests search that text for the mesh
 * name and the reason.
 */
#include "engine/geometry/Mesh.h"
#include "engine/geometry/Primitives.h"

#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The mesh is built inside the test through a callback, so registering the cases builds no
// geometry.
struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> build;
    glm::vec3 size; // expected bounds size
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Every builder gives a consistent, closed-looking mesh: valid lists, the expected extent,
// unit normals, and triangles wound so that their face normal agrees with the vertex normals
// (outward), which the renderer's culling and the mesh colliders' back-face rule rely on.
TEST_P(PrimitiveTest, IsValidSizedAndWoundOutward) {
    const Mesh mesh = GetParam().build();
    EXPECT_EQ(mesh.Validate(), "");
    EXPECT_GT(mesh.triangleCount(), 0u);
    // Normals, UVs and colours are parallel to the positions, one entry per vertex.
    EXPECT_EQ(mesh.normals.size(), mesh.vertexCount());
    EXPECT_EQ(mesh.uvs.size(), mesh.vertexCount());
    EXPECT_EQ(mesh.colors.size(), mesh.vertexCount());
    const glm::vec3 size = mesh.bounds().size();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(size[axis], GetParam().size[axis], 1e-4f) << "axis " << axis;
    }
    // Builders centre their shape on the origin, so a cone of height 2 reaches from -1 to 1 in y.
    EXPECT_NEAR(glm::length(mesh.bounds().center), 0.0f, 1e-4f);
    for (const glm::vec3& n : mesh.normals) {
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
    int disagreeing = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area. A collapsed triangle therefore has no usable
        // direction and is skipped below.
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-8f) {
            continue; // the poles of round shapes
        }
        // On smooth shapes the three normals differ, so their sum stands for the average
        // direction. Its length does not matter, as only the sign of the dot product is used.
        const glm::vec3 vertexNormals = mesh.normals[mesh.indices[i]] +
                                        mesh.normals[mesh.indices[i + 1]] +
                                        mesh.normals[mesh.indices[i + 2]];
        if (glm::dot(face, vertexNormals) <= 0.0f) {
            ++disagreeing;
        }
    }
    EXPECT_EQ(disagreeing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Box",
                      [] {
                          return Primitives::Box({1, 2, 3});
                      },
                      {1, 2, 3}},
        PrimitiveCase{"Sphere", [] { return Primitives::Sphere(0.5f, 16, 8); }, {1, 1, 1}},
        PrimitiveCase{"Cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 4); }, {1, 2, 1}},
        PrimitiveCase{"Capsule", [] { return Primitives::Capsule(0.5f, 3.0f, 16, 4); }, {1, 3, 1}},
        PrimitiveCase{"Cone", [] { return Primitives::Cone(1.0f, 2.0f, 4); }, {2, 2, 2}},
        PrimitiveCase{
            "Torus", [] { return Primitives::Torus(1.0f, 0.25f, 4, 4); }, {2.5f, 0.5f, 2.5f}},
        PrimitiveCase{"Plane", [] { return Primitives::Plane(4.0f, 6.0f, 3); }, {4, 0, 6}}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

// The name doubles as a cache key and as a small description with arguments. The same text has to
// return the same mesh object, which the pointer comparison checks.
TEST(PrimitiveShared, NamedPrimitivesAreBuiltOnceAndUnknownNamesGiveNull) {
    auto a = Primitives::Shared("Box");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, Primitives::Shared("Box"));
    EXPECT_EQ(a->name(), "Box");
    EXPECT_EQ(Primitives::Shared("Teapot"), nullptr);

    auto road = Primitives::Shared("Plane(20, 200, 40)");
    ASSERT_NE(road, nullptr);
    // The third argument divides both directions, giving 40 x 40 cells of two triangles, 3200 in
    // total.
    EXPECT_EQ(road->triangleCount(), 40u * 40u * 2u);
    EXPECT_NEAR(road->bounds().size().z, 200.0f, 1e-3f);
    EXPECT_EQ(road->name(), "Plane(20, 200, 40)");
    EXPECT_EQ(Primitives::Shared("Box(1, 2)")->bounds().size().y, 2.0f); // the rest default
    // In order: an argument that is not a number, a missing bracket, too many arguments, and a
    // wrong separator. Malformed text gives null and does not fall back to defaults.
    for (const char* bad : {"Box(1, x)", "Box(1, 2", "Box(1,2,3,4,5)", "Plane(1;2)"}) {
        EXPECT_EQ(Primitives::Shared(bad), nullptr) << bad;
    }
}

TEST(MeshTest, RecalculatedNormalsAndBoundsFollowTheTriangles) {
    Mesh mesh("Ramp");
    // Two triangles of a square tilted 45 degrees about X, sharing an edge.
    mesh.positions = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}};
    mesh.indices = {0, 1, 2, 2, 1, 3};
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    // For the first triangle, (0,1,1) x (1,0,0) = (0,1,-1), and the second gives the same. The
    // shared vertices must keep that direction, at unit length, after both triangles have
    // contributed.
    const glm::vec3 expected = glm::normalize(glm::vec3(0.0f, 1.0f, -1.0f));
    for (const glm::vec3& n : mesh.normals) {
        EXPECT_NEAR(glm::length(n - expected), 0.0f, 1e-5f);
    }
    EXPECT_EQ(mesh.bounds().min(), glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh.bounds().max(), glm::vec3(1, 1, 1));
}

// Appending joins the lists but keeps the index ranges apart: the box stays sub-mesh 0 and the
// wheel becomes sub-mesh 1, starting where the box's indices end.
TEST(MeshTest, AppendKeepsEachPartAsItsOwnSubMesh) {
    Mesh model = Primitives::Box();
    const std::size_t boxIndices = model.indices.size();
    Mesh wheel = Primitives::Cylinder(0.5f, 0.2f, 8);
    wheel.colors.clear(); // one side without colours gets white
    model.Append(wheel);
    EXPECT_EQ(model.Validate(), "");
    ASSERT_EQ(model.subMeshCount(), 2u);
    EXPECT_EQ(model.GetSubMesh(0).indexCount, boxIndices);
    EXPECT_EQ(model.GetSubMesh(1).indexStart, boxIndices);
    EXPECT_EQ(model.colors.size(), model.vertexCount());
    // The wheel's own indices start again from 0, so they must be shifted by the box's vertex
    // count or they would draw box vertices.
    EXPECT_GE(model.indices.back(),
              Primitives::Box().vertexCount()); // offset into the new vertices
}

// Holds one way to damage a valid box, and a piece of the message Validate must then give.
struct BrokenCase {
    const char* name;
    std::function<void(Mesh&)> breakIt;
    const char* message;
};

class BrokenMeshTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMeshTest, ValidateSaysWhatIsWrong) {
    Mesh mesh = Primitives::Box();
    mesh.SetName("Crate");
    GetParam().breakIt(mesh);
    const std::string error = mesh.Validate();
    // The message has to carry the mesh name in quotes, so that a faulty asset can be found among
    // many.
    EXPECT_NE(error.find("\"Crate\""), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    mesh.RecalculateNormals(); // must not write out of range on a broken mesh
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenMeshTest,
    ::testing::Values(
        BrokenCase{"IndexPastVertices", [](Mesh& m) { m.indices[4] = 99; }, "past the"},
        BrokenCase{"CutTriangle", [](Mesh& m) { m.indices.pop_back(); }, "multiple of 3"},
        BrokenCase{"ShortNormals", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
        BrokenCase{"SubMeshOutside",
                   [](Mesh& m) {
                       // Start 30 and count 12 ask for indices 30 to 41, which runs past the end
                       // of the box's index list.
                       m.subMeshes = {{30, 12}};
                   },
                   "sub-mesh 0"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

} // namespace
} // namespace engine
