// The slicing showcase scene as the game runs it: built from content, stepped for 3 s.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/mesh/SliceOnStart.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SliceShowcaseTest, BoxIsCutIntoTwoClosedHalvesThatFallOntoTheFloor) {
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterMeshComponents();
    Assets::SetRoot(std::string(RUSHLINE_SOURCE_DIR) + "/content");
    World world;
    InstallPhysics(world);
    GameObject* root = Assets::Instantiate("Scenes/SliceBox");
    for (int i = 0; i < 180; ++i) {
        world.Step();
    }
    GameObject* box = root->Find("Box");
    EXPECT_FALSE(box->activeSelf());
    const nlohmann::json state = box->GetComponent<SliceOnStart>()->DumpState();
    ASSERT_TRUE(state["sliced"].get<bool>());
    EXPECT_NEAR(state["upper"]["volume"].get<double>() + state["lower"]["volume"].get<double>(),
                8.0, 1e-4);
    EXPECT_TRUE(state["upper"]["closed"].get<bool>());
    EXPECT_TRUE(state["lower"]["closed"].get<bool>());
    GameObject* upper = root->Find("Box Upper");
    GameObject* lower = root->Find("Box Lower");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(upper->GetComponent<Rigidbody>(), nullptr);
    // The lower half dropped onto the floor (the box started 0.5 m above it) and the upper half
    // came down with it and rests on its cut face.
    EXPECT_NEAR(lower->GetComponent<MeshRenderer>()->bounds().min().y, 0.0f, 0.05f);
    const float upperBottom = upper->GetComponent<MeshRenderer>()->bounds().min().y;
    EXPECT_GT(upperBottom, 0.5f);
    EXPECT_LT(upperBottom, 1.0f);
    PhysicsLayers::Reset();
}

} // namespace
} // namespace engine
