// Bezier paths against curves whose lengths and points are known, and roads swept along them.
#include "engine/path/BezierPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshMeasure.h"
#include "engine/path/CubicPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/path/RoadMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Handle length that makes a cubic segment follow a quarter circle within 0.03 % of its radius.
constexpr float KAPPA = 0.5522847498f;

// A straight segment from a to b; with thirds, the handles make the speed along it constant.
CubicPath Straight(const glm::vec3& a, const glm::vec3& b, bool thirds) {
    // Handles are offsets from their point, not positions. Zero handles keep the same straight
    // line but make the speed along it uneven.
    const glm::vec3 h = thirds ? (b - a) / 3.0f : glm::vec3(0.0f);
    return CubicPath({{a, -h, h}, {b, -h, h}}, false);
}

// A circle of radius r round the origin in the XZ plane, four segments.
CubicPath Circle(float r) {
    std::vector<BezierPoint> points;
    // The points stand at 0, 90, 180 and 270 degrees, and closing the path adds the fourth segment
    // from the last back to the first.
    for (int i = 0; i < 4; ++i) {
        const float angle = Mathf::PI * 0.5f * i;
        const glm::vec3 p(r * std::cos(angle), 0.0f, r * std::sin(angle));
        const glm::vec3 tangent(-std::sin(angle), 0.0f, std::cos(angle));
        // Handles lie along the tangent, with opposite signs before and after the point, so
        // neighbouring segments join without a kink.
        points.push_back({p, -tangent * (r * KAPPA), tangent * (r * KAPPA)});
    }
    return CubicPath(points, true);
}

// Distance queries must give even spacing whatever the handles are, so both variants are held to
// the same values.
TEST(CubicPathTest, StraightPathsHaveTheirLengthAndEvenPointsWhateverTheirHandles) {
    for (bool thirds : {true, false}) {
        const CubicPath path = Straight({0, 0, 0}, {0, 0, 10}, thirds);
        EXPECT_NEAR(path.length(), 10.0f, 1e-4f) << thirds;
        for (float d : {0.0f, 1.0f, 2.5f, 7.25f, 10.0f}) {
            const glm::vec3 p = path.PointAtDistance(d, EndOfPath::Stop);
            EXPECT_NEAR(p.z, d, 1e-3f) << thirds << " at " << d;
            EXPECT_NEAR(glm::length(glm::vec2(p.x, p.y)), 0.0f, 1e-5f);
        }
        EXPECT_NEAR(path.DirectionAtDistance(5.0f).z, 1.0f, 1e-5f);
        // With zero handles the curve crawls at its ends: the parameter is not the distance.
        EXPECT_NEAR(path.PointAtTime(0.5f).z, 5.0f, 1e-4f);
    }
    // Zero handles give 10 * (3t² - 2t³); at t = 0.25 that is 10 * (0.1875 - 0.03125) = 1.5625,
    // where even speed would give 2.5.
    EXPECT_NEAR(Straight({0, 0, 0}, {0, 0, 10}, false).PointAtTime(0.25f).z, 1.5625f, 1e-4f);
}

TEST(CubicPathTest, CircleLengthPointsAndDirectionsMatchTheCircle) {
    const float r = 10.0f;
    const CubicPath path = Circle(r);
    EXPECT_TRUE(path.closed());
    EXPECT_EQ(path.segmentCount(), 4u);
    // Four cubics only come close to a circle, so the tolerance is relative: about 0.02 on a
    // length of 62.8.
    EXPECT_NEAR(path.length(), 2.0f * Mathf::PI * r, 2.0f * Mathf::PI * r * 3e-4f);
    for (float d = 0.0f; d < path.length(); d += 3.7f) {
        const glm::vec3 p = path.PointAtDistance(d);
        EXPECT_NEAR(glm::length(p), r, r * 3e-4f) << d;
        // p / r points outward with length 1, so its dot product with a tangent direction is 0.
        EXPECT_NEAR(glm::dot(path.DirectionAtDistance(d), p / r), 0.0f, 2e-3f)
            << d; // tangent to the circle
        const float arc = std::atan2(p.z, p.x);
        // atan2 gives angles from -π to π; Repeat moves them into 0 to 2π so the second half of
        // the circle can be compared with the distance as well.
        EXPECT_NEAR(Mathf::Repeat(arc, 2.0f * Mathf::PI) * r, d, 0.01f) << d; // even along the arc
    }
    // Closed: distances go round.
    EXPECT_LT(glm::length(path.PointAtDistance(path.length() + 2.0f) - path.PointAtDistance(2.0f)),
              1e-3f);
    EXPECT_LT(glm::length(path.PointAtDistance(-1.0f) - path.PointAtDistance(path.length() - 1.0f)),
              1e-3f);
    // The rotation faces along the path with up kept up.
    const glm::quat rotation = path.RotationAtDistance(0.0f);
    // The circle starts at (10, 0, 0) heading for +Z, so local forward must stay +Z there.
    EXPECT_NEAR((rotation * glm::vec3(0, 0, 1)).z, 1.0f, 1e-3f);
    EXPECT_NEAR((rotation * glm::vec3(0, 1, 0)).y, 1.0f, 1e-5f);
}

TEST(CubicPathTest, EndOfAnOpenPathLoopsReversesOrStops) {
    const CubicPath path = Straight({0, 0, 0}, {10, 0, 0}, true);
    struct Case {
        EndOfPath end;
        float distance;
        float x;
    };
    // On a path of 10 m, Reverse takes 12 to 10 - 2 = 8, and 23 is 3 m into the next forward run.
    // Loop wraps -3 round to 7, while Stop clamps at both ends.
    const Case cases[] = {
        {EndOfPath::Loop, 12.0f, 2.0f},    {EndOfPath::Reverse, 12.0f, 8.0f},
        {EndOfPath::Reverse, 23.0f, 3.0f}, {EndOfPath::Stop, 12.0f, 10.0f},
        {EndOfPath::Stop, -3.0f, 0.0f},    {EndOfPath::Loop, -3.0f, 7.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(path.PointAtDistance(c.distance, c.end).x, c.x, 1e-3f) << c.distance;
    }
}

TEST(CubicPathTest, ClosestDistanceFindsTheNearestPointAlongThePath) {
    // The handles are zero, so an answer given as the curve's parameter instead of a distance
    // would be wrong at z = 4.
    const CubicPath line = Straight({0, 0, 0}, {0, 0, 10}, false);
    EXPECT_NEAR(line.ClosestDistance({3, 1, 4}), 4.0f, 1e-3f);
    // Points beyond either end are answered with that end.
    EXPECT_NEAR(line.ClosestDistance({0, 0, -5}), 0.0f, 1e-3f);
    EXPECT_NEAR(line.ClosestDistance({0, 0, 50}), 10.0f, 1e-3f);
    const CubicPath circle = Circle(10.0f);
    const float quarter = circle.length() / 4.0f;
    EXPECT_NEAR(circle.ClosestDistance({0, 3, 20}), quarter,
                0.01f); // outside, above the 90-degree point
    // From inside the circle the nearest point is (-10, 0, 0), half-way round.
    EXPECT_NEAR(circle.ClosestDistance({-5, 0, 0}), 2.0f * quarter, 0.01f);
}

// Paths without a segment still answer: an empty one with the origin, a single point with that
// point at any distance, even when marked closed. A road along such a path has no triangles.
TEST(CubicPathTest, TooFewPointsGiveAPathWithoutLength) {
    const CubicPath none;
    EXPECT_EQ(none.length(), 0.0f);
    EXPECT_EQ(none.PointAtDistance(3.0f), glm::vec3(0.0f));
    const CubicPath one({{glm::vec3(1, 2, 3), {}, {}}}, true);
    EXPECT_EQ(one.segmentCount(), 0u);
    EXPECT_EQ(one.PointAtDistance(3.0f), glm::vec3(1, 2, 3));
    EXPECT_EQ(one.ClosestDistance({0, 0, 0}), 0.0f);
    EXPECT_EQ(RoadMesh::Build(one, {}).triangleCount(), 0u);
}

TEST(BezierPathTest, WorldQueriesFollowTheObjectAsItMovesTurnsAndScales) {
    World world;
    GameObject* object = world.CreateObject("Path");
    auto* path = object->AddComponent<BezierPath>();
    const glm::vec3 h(0, 0, 10.0f / 3.0f);
    // Handles of a third of the length make this a straight 10 m line along local Z.
    path->SetPoints({{{0, 0, 0}, -h, h}, {{0, 0, 10}, -h, h}}, false);
    EXPECT_NEAR(path->length(), 10.0f, 1e-4f);
    object->transform().SetPosition({5, 0, 0});
    object->transform().SetRotation(Mathf::Euler(0, 90, 0)); // +Z turns into +X
    object->transform().SetLocalScale(glm::vec3(2.0f));
    // A scale of 2 doubles the length. The end goes from (0, 0, 10) to 20 m along +X after scaling
    // and turning, and the object's position adds 5, which gives x = 25.
    EXPECT_NEAR(path->length(), 20.0f, 1e-3f);
    const glm::vec3 end = path->PointAtDistance(20.0f, EndOfPath::Stop);
    EXPECT_NEAR(end.x, 25.0f, 1e-3f);
    EXPECT_NEAR(end.z, 0.0f, 1e-3f);
    EXPECT_NEAR(path->DirectionAtDistance(1.0f).x, 1.0f, 1e-4f);

    // A clone elsewhere answers for where it stands, not for where its source does.
    GameObject* copy = world.Instantiate(*object, nullptr, {0, 0, 50}, glm::quat(1, 0, 0, 0));
    const auto* copied = copy->GetComponent<BezierPath>();
    EXPECT_NEAR(copied->PointAtDistance(0.0f).z, 50.0f, 1e-3f);
    EXPECT_NEAR(copied->PointAtDistance(20.0f, EndOfPath::Stop).z, 70.0f, 1e-3f);
}

TEST(RoadMeshTest, StraightRoadIsAClosedSlabWithItsSurfaceUpAndUvsAlongIt) {
    RoadSettings settings;
    settings.width = 4.0f;
    settings.thickness = 0.5f;
    settings.spacing = 3.0f; // 10 m: sections at 0, 3, 6, 9 and 10
    settings.uvTiling = 5.0f;
    const Mesh road = RoadMesh::Build(Straight({0, 0, 0}, {0, 0, 10}, true), settings);
    EXPECT_TRUE(road.Validate().empty()) << road.Validate();
    EXPECT_TRUE(MeshMeasure::IsClosed(road));
    // Length 10 times width 4 times thickness 0.5 is 20. The slab hangs below the path, so its top
    // is at y = 0 and its bottom at -0.5.
    EXPECT_NEAR(MeshMeasure::Volume(road), 10.0 * 4.0 * 0.5, 1e-3);
    EXPECT_NEAR(road.bounds().min().x, -2.0f, 1e-4f);
    EXPECT_NEAR(road.bounds().min().y, -0.5f, 1e-4f);
    EXPECT_NEAR(road.bounds().max().y, 0.0f, 1e-4f);
    ASSERT_EQ(road.subMeshCount(), 2u);
    // The driving surface is the first sub-mesh; its vertices must all face up and lie at path
    // height.
    const SubMesh surface = road.GetSubMesh(0);
    EXPECT_EQ(surface.indexCount, 4u * 6u); // four pieces between five sections
    float farthestV = 0.0f;
    for (std::uint32_t i = surface.indexStart; i < surface.indexStart + surface.indexCount; ++i) {
        const std::uint32_t v = road.indices[i];
        EXPECT_NEAR(road.normals[v].y, 1.0f, 1e-5f);
        EXPECT_NEAR(road.positions[v].y, 0.0f, 1e-5f);
        // Across the road u is 0 on the edge with negative x and 1 on the other.
        EXPECT_FLOAT_EQ(road.uvs[v].x, road.positions[v].x < 0.0f ? 0.0f : 1.0f);
        farthestV = std::max(farthestV, road.uvs[v].y);
    }
    // Along the road v is the distance divided by uvTiling: 10 / 5 = 2.
    EXPECT_NEAR(farthestV, 2.0f, 1e-4f);
}

// A closed path has no ends, so the last section must join the first for the mesh to be closed.
TEST(RoadMeshTest, RoadRoundACircleIsClosedWithoutCaps) {
    RoadSettings settings;
    settings.spacing = 0.5f;
    const CubicPath circle = Circle(20.0f);
    const Mesh road = RoadMesh::Build(circle, settings);
    EXPECT_TRUE(MeshMeasure::IsClosed(road, 1e-3f));
    // A ring of width 4 round radius 20: the area of the annulus times the thickness.
    const double ring = Mathf::PI * (22.0 * 22.0 - 18.0 * 18.0) * settings.thickness;
    // Sections 0.5 m apart follow the circle in short straight pieces, so the volume is allowed to
    // differ by 0.2 %.
    EXPECT_NEAR(MeshMeasure::Volume(road), ring, ring * 2e-3);
}

TEST(RoadBuilderTest, BuildsTheMeshAndATriangleColliderUnderTheHolder) {
    World world;
    world.AddSystem<PhysicsSystem>();
    world.SetFrameTime(0.02);
    GameObject* roadObject = world.CreateObject("Road");
    roadObject->transform().SetPosition({0, 1, 0});
    auto* path = roadObject->AddComponent<BezierPath>();
    path->SetPoints({{{0, 0, 0}, {0, 0, -5}, {0, 0, 5}}, {{10, 0, 30}, {0, 0, -5}, {0, 0, 5}}},
                    false);
    GameObject* holder = world.CreateObject("Mesh", roadObject);
    // Offset far from the road, so that a mesh built without allowing for the holder's own
    // position would land 100 m away.
    holder->transform().SetLocalPosition({0, 0, 100}); // the mesh must still sit on the path
    auto* builder = roadObject->AddComponent<RoadBuilder>();
    builder->buildOnAwake = false;
    ASSERT_TRUE(builder->Build()); // without a holder set, on the road's own object
    ASSERT_NE(roadObject->GetComponent<MeshCollider>(), nullptr);
    // The path lies at local height 0 on an object raised by 1, so the top of the road is at y =
    // 1.
    EXPECT_NEAR(roadObject->GetComponent<MeshRenderer>()->bounds().max().y, 1.0f, 1e-3f);

    // A ball dropped on the middle of the road comes to rest on it.
    GameObject* ball = world.CreateObject("Ball");
    const glm::vec3 middle = path->PointAtDistance(path->length() * 0.5f);
    ball->transform().SetPosition(middle + glm::vec3(0, 2, 0));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    // 150 steps of 0.02 s give the ball 3 s to fall and settle.
    for (int i = 0; i < 150; ++i) {
        world.Step();
    }
    // At rest the ball's centre is one radius, 0.5, above the surface.
    EXPECT_NEAR(ball->transform().position().y, middle.y + 0.5f, 0.05f);
    // This path bends, and a convex hull would fill in its bends, so the collider has to use the
    // triangles themselves.
    EXPECT_FALSE(roadObject->GetComponent<MeshCollider>()->convex());

    // Built into another holder, the mesh is in the holder's space but still on the path.
    builder->SetMeshHolder(holder);
    // The world bounds must match the path, z from 0 to 30, although the holder stands at z = 100.
    ASSERT_TRUE(builder->Build());
    const Bounds bounds = holder->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(bounds.max().y, 1.0f, 1e-3f);
    EXPECT_NEAR(bounds.max().z, 30.0f, 0.1f);
    EXPECT_NEAR(bounds.min().z, 0.0f, 0.1f);
}

TEST(PathFollowerTest, RidesThePathFacingAlongItAndBackOnReverse) {
    World world;
    world.SetFrameTime(0.1);
    GameObject* track = world.CreateObject("Track");
    auto* path = track->AddComponent<BezierPath>();
    const glm::vec3 h(10.0f / 3.0f, 0, 0);
    path->SetPoints({{{0, 0, 0}, -h, h}, {{10, 0, 0}, -h, h}}, false);
    GameObject* rider = world.CreateObject("Rider");
    auto* follower = rider->AddComponent<PathFollower>();
    follower->speed = 4.0f;
    follower->endOfPath = EndOfPath::Reverse;
    follower->offset = {0, 1, 0};
    follower->SetPath(path);
    // Ten steps of 0.1 s at 4 m/s cover 4 m; the offset lifts the rider by 1.
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_NEAR(rider->transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(rider->transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(rider->transform().forward().x, 1.0f, 1e-4f);
    for (int i = 0; i < 20; ++i) {
        world.Step();
    }
    EXPECT_NEAR(rider->transform().position().x, 8.0f, 1e-3f); // 12 m: 2 m back from the end
    // On the way back the rider turns round to face the way it moves, so forward is now -X.
    EXPECT_NEAR(rider->transform().forward().x, -1.0f, 1e-4f);
}

} // namespace
} // namespace engine
