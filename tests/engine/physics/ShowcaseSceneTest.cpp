/*
 * Instantiates the physics showcase scenes from the content folder, runs 240 steps and checks
 * where their objects end up. The fixture registers the component types, sets the asset root and
 * installs physics on its world; Run then loads one scene and steps that world. The tests look
 * objects up by name under the returned root and read what the scene's own components recorded on
 * the way. The names, heights and counts checked here therefore have to change together with the
 * scene content.
 */
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/ContactCounter.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RayProbe.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VelocityDriver.h"
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The showcase scenes as the game runs them: built from content, 4 s of game time.
class ShowcaseSceneTest : public ::testing::Test {
protected:
    ShowcaseSceneTest() {
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        Assets::SetRoot(std::string(RUSHLINE_SOURCE_DIR) + "/content");
        InstallPhysics(world);
    }
    // The layer settings are reached through static calls, so without this reset they would carry
    // over into later tests of the same process.
    ~ShowcaseSceneTest() override { PhysicsLayers::Reset(); }

    GameObject* Run(const std::string& path) {
        GameObject* root = Assets::Instantiate(path);
        for (int i = 0; i < 240; ++i) {
            world.Step();
        }
        return root;
    }

    World world;
};

TEST_F(ShowcaseSceneTest, DroppedCrateRestsOnTheFloor) {
    GameObject* root = Run("Scenes/PhysicsDrop");
    GameObject* crate = root->Find("Crate");
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // One enter and no exit mean the contact was never lost: a bounce would add an exit and a
    // second enter.
    EXPECT_EQ(crate->GetComponent<ContactCounter>()->collisionEnters(), 1);
    EXPECT_EQ(crate->GetComponent<ContactCounter>()->collisionExits(), 0);
}

TEST_F(ShowcaseSceneTest, BallPassesThroughTheGateOnce) {
    GameObject* root = Run("Scenes/PhysicsTrigger");
    auto* gate = root->Find("Gate")->GetComponent<ContactCounter>();
    EXPECT_EQ(gate->triggerEnters(), 1);
    EXPECT_EQ(gate->triggerExits(), 1);
    // The number of steps spent inside depends on the ball's speed, so only a count above zero is
    // asked for.
    EXPECT_GT(gate->triggerStays(), 0);
    EXPECT_NEAR(root->Find("Ball")->transform().position().y, 0.25f, 0.02f);
}

TEST_F(ShowcaseSceneTest, ProbesFindTheFloorFromAboveAndFromInsideTheCrate) {
    GameObject* root = Run("Scenes/PhysicsRays");
    auto* above = root->Find("Above")->GetComponent<RayProbe>();
    auto* inside = root->Find("Inside")->GetComponent<RayProbe>();
    ASSERT_TRUE(above->hit());
    ASSERT_TRUE(inside->hit());
    EXPECT_EQ(above->hitObject(), "PhysicsRays/Floor");
    // This probe starts inside the crate, yet it must report the floor and not the crate around
    // it.
    EXPECT_EQ(inside->hitObject(), "PhysicsRays/Floor");
    EXPECT_NEAR(above->hitDistance(), 5.0f, 1e-3f);
    EXPECT_NEAR(inside->hitDistance(), 1.0f, 1e-3f);
}

TEST_F(ShowcaseSceneTest, FigureCollapsesOntoTheFloor) {
    GameObject* root = Run("Scenes/PhysicsRagdoll");
    auto* ragdoll = root->Find("Figure")->GetComponent<Ragdoll>();
    EXPECT_TRUE(ragdoll->isDynamic());
    // Stops the test on a wrong count; with an empty list the loop below would check nothing.
    ASSERT_EQ(ragdoll->bodies().size(), 4u);
    for (Rigidbody* body : ragdoll->bodies()) {
        EXPECT_LT(body->transform().position().y, 0.8f) << body->gameObject().name();
        EXPECT_GT(body->transform().position().y, 0.0f) << body->gameObject().name();
        EXPECT_EQ(body->gameObject().layer(), 12);
    }
}

TEST_F(ShowcaseSceneTest, CarKeepsItsSetSpeedAcrossTheRoadSeams) {
    GameObject* root = Run("Scenes/PhysicsRoad");
    GameObject* car = root->Find("Car");
    auto* driver = car->GetComponent<VelocityDriver>();
    // Both values are peaks over the run, so a jolt at one seam counts even if the car has
    // recovered by the last step.
    EXPECT_LT(driver->largestSpeedError(), 1e-3f);
    EXPECT_LT(driver->largestVerticalSpeed(), 1e-2f);
    EXPECT_NEAR(car->transform().position().z, -10.0f, 0.5f);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.01f);
}

} // namespace
} // namespace engine
