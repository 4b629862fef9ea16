// The road showcase scene as the game runs it: built from content, stepped for 4 s.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RoadShowcaseTest, RoadIsBuiltAlongItsPathAndCarriesTheRiderAndTheBall) {
    // The scene brings components such as RoadBuilder and PathFollower, so their types are
    // registered before Instantiate builds it.
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterPathComponents();
    Assets::SetRoot(std::string(RUSHLINE_SOURCE_DIR) + "/content");
    World world;
    InstallPhysics(world);
    GameObject* root = Assets::Instantiate("Scenes/RoadAlongPath");
    for (int i = 0; i < 240; ++i) {
        world.Step();
    }
    auto* road = root->Find("Road")->GetComponent<RoadBuilder>();
    const nlohmann::json state = road->DumpState();
    EXPECT_TRUE(state["built"].get<bool>());
    EXPECT_TRUE(state["collider"].get<bool>());
    const BezierPath* path = road->path();
    EXPECT_GT(path->length(), 60.0f);
    EXPECT_LT(path->length(), 70.0f);

    GameObject* rider = root->Find("Rider");
    // The rider is checked twice: by the distance its follower has counted, and by projecting its
    // actual position back onto the path. The second check catches a follower that counts
    // correctly but puts the object elsewhere.
    EXPECT_NEAR(rider->GetComponent<PathFollower>()->distance(), 40.0f, 1e-3f);
    EXPECT_NEAR(path->ClosestDistance(rider->transform().position()), 40.0f, 0.05f);
    EXPECT_NEAR(rider->transform().position().y, 0.5f, 1e-4f);

    GameObject* ball = root->Find("Ball");
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f); // resting on the surface
    // PhysicsLayers is static and outlives this World, so it is reset for later tests in the same
    // process. The checks above are all EXPECT, which do not return early, so a failed one still
    // reaches this line.
    PhysicsLayers::Reset();
}

} // namespace
} // namespace engine
