/*
 * Checks raycasts, sphere casts and overlap queries against boxes at known places, so that
 * expected distances can be worked out by hand. Some tests use the static Physics calls, which
 * depend on the current world, and others call the fixture's physics system directly. The world is
 * not stepped here, so a collider must be found by queries as soon as it is set up.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

namespace engine::testing {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayFindsTheFloorWithPointNormalDistanceAndCollider) {
    GameObject* floor = Floor();
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 10 world units, from y = 10 to
    // the floor's top at 0, and not as 5 multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({1.0f, 10.0f, 2.0f}, {0.0f, -2.0f, 0.0f}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(1.0f, 0.0f, 2.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    // The floor is built without mass, so there is no body to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), &floor->transform());
    // The floor is 10 away, just past this limit of 9.
    EXPECT_FALSE(Physics::Raycast({1.0f, 10.0f, 2.0f}, {0.0f, -1.0f, 0.0f}, hit, 9.0f));
    // A zero direction can't be normalised and counts as a miss.
    EXPECT_FALSE(Physics::Raycast({1.0f, 10.0f, 2.0f}, glm::vec3(0.0f), hit, 100.0f));
    // "Unlimited" length keeps its precision.
    ASSERT_TRUE(Physics::Raycast({1.0f, 10.0f, 2.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(QueryTest, RayStartingInsideABoxFindsTheFloorBeyondIt) {
    Floor();
    GameObject* crate = Box("Crate", {0.0f, 1.0f, 0.0f}, glm::vec3(2.0f));
    RaycastHit hit;
    // The ray starts at the crate's centre. The crate spans y = 0 to 2, so its underside and the
    // floor's top are both 1 away, and only the floor may be reported.
    ASSERT_TRUE(physics.Raycast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    // From outside the same ray meets the crate first.
    ASSERT_TRUE(physics.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), crate->name());
}

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    bool triggersSwitch;
    QueryTriggers triggers;
    const char* expectFirst; // "" for no hit
};

class RayMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, ReportsOnlyWhatTheMaskAndTheTriggerRuleAllow) {
    const MaskCase& c = GetParam();
    // Top to bottom along the ray: a trigger (layer 3), a wall (layer 7), the floor (layer 0).
    GameObject* zone = Box("Zone", {0.0f, 6.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
    // From y = 10 the zone's top is 3.5 away, the wall's 6.5 and the floor's 10, so the first hit
    // shows which of them were filtered out.
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->SetLayer(3);
    GameObject* wall = Box("Wall", {0.0f, 3.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
    wall->SetLayer(7);
    Floor();
    physics.SetQueriesHitTriggers(c.triggersSwitch);
    RaycastHit hit;
    const bool found = physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 100.0f,
                                       LayerMask(c.mask), c.triggers);
    if (std::string(c.expectFirst).empty()) {
        EXPECT_FALSE(found);
    } else {
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expectFirst);
    }
}

// A collider must pass both the layer mask and the trigger rule. In MaskWithoutTheWall the zone's
// layer is still in the mask, but triggers are off, so the ray goes on to the floor. Collide and
// Ignore override the system's switch, while UseGlobal follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayMaskTest,
    ::testing::Values(
        MaskCase{"EverythingSkipsTriggersByDefault", ~0u, false, QueryTriggers::UseGlobal, "Wall"},
        MaskCase{"SwitchOnHitsTriggers", ~0u, true, QueryTriggers::UseGlobal, "Zone"},
        MaskCase{"CallSaysCollide", ~0u, false, QueryTriggers::Collide, "Zone"},
        MaskCase{"CallSaysIgnore", ~0u, true, QueryTriggers::Ignore, "Wall"},
        MaskCase{"MaskWithoutTheWall", ~(1u << 7), false, QueryTriggers::UseGlobal, "Floor"},
        MaskCase{"OnlyTheWallsLayer", 1u << 7, true, QueryTriggers::UseGlobal, "Wall"},
        MaskCase{"NothingMatches", 1u << 20, true, QueryTriggers::UseGlobal, ""}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

TEST_F(QueryTest, RaycastAllGivesEveryColliderOnceNearestFirst) {
    Floor();
    Box("Low", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
    // The mass gives this box a body, so its hit must carry a rigidbody as well as a collider.
    Box("High", {0.0f, 4.0f, 0.0f}, glm::vec3(1.0f), 1.0f)
        ->GetComponent<Rigidbody>()
        ->SetIsKinematic(true);
    const std::vector<RaycastHit> hits =
        physics.RaycastAll({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "High");
    EXPECT_NE(hits[0].rigidbody, nullptr);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Low");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "Floor");
    // The tops lie at 4.5, 1.5 and 0, which puts the hits at 5.5, 8.5 and 10.
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(QueryTest, SphereCastAndOverlapSphere) {
    Floor();
    GameObject* post = Box("Post", {0.0f, 1.0f, 5.0f}, {1.0f, 2.0f, 1.0f});
    RaycastHit hit;
    // A thin ray beside the post misses it; a ball of radius 1 grazes it.
    EXPECT_FALSE(physics.Raycast({0.9f, 1.0f, 0.0f}, {0, 0, 1}, hit, 20.0f));
    // The ball's centre passes 0.4 beside the post's edge, which starts at z = 4.5. They touch
    // when the centre is sqrt(1 - 0.16), about 0.92, short of that edge, so at a distance of about
    // 3.58. The ball also just touches the floor along its whole way, yet the post must be the
    // hit.
    ASSERT_TRUE(physics.SphereCast({0.9f, 1.0f, 0.0f}, 1.0f, {0, 0, 1}, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Post");
    EXPECT_GT(hit.distance, 3.5f);
    EXPECT_LT(hit.distance, 4.5f);

    // The post's near face is 0.5 from the centre and the floor 1.0, so a radius of 0.6 reaches
    // only the post and 1.5 reaches both.
    std::vector<Collider*> near = physics.OverlapSphere({0.0f, 1.0f, 4.0f}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], post->GetComponent<BoxCollider>());
    near = physics.OverlapSphere({0.0f, 1.0f, 4.0f}, 1.5f);
    EXPECT_EQ(near.size(), 2u); // the floor too
    // Both objects are in reach but neither is on layer 9.
    EXPECT_TRUE(physics.OverlapSphere({0.0f, 1.0f, 4.0f}, 1.5f, LayerMask(1u << 9)).empty());
}

TEST_F(QueryTest, WithoutAPhysicsSystemQueriesFindNothing) {
    World other; // current now, with no physics
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
    // Hands the static calls back to the fixture's world before `other` is destroyed at the end of
    // this scope.
    world.MakeCurrent();
}

} // namespace
} // namespace engine::testing
