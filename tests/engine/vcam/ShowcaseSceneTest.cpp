// The virtual-camera showcase scene as the game runs it: built from content, stepped for 4 s.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenRunner.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCameraSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Loads the showcase scene and follows its brain through a switch of the live camera. Component
// types are registered and the content root is set before the scene is instantiated, since
// building it depends on both. The loop samples the brain mid-run; the checks after it look at the
// settled view and the recorded switch.
TEST(VirtualCameraShowcaseTest, BrainBlendsFromTheChaseCameraToTheSideCamera) {
    RegisterRenderComponents();
    RegisterTweenComponents();
    RegisterVirtualCameraComponents();
    Assets::SetRoot(std::string(RUSHLINE_SOURCE_DIR) + "/content");
    World world;
    TweenRunner::Of(world);
    VirtualCameraSystem::Of(world);
    GameObject* root = Assets::Instantiate("Scenes/VirtualCameras");
    auto* brain = root->Find("Main Camera")->GetComponent<CameraBrain>();
    // The field of view checks in the loop run only inside the 0.3 to 0.7 window, so without this
    // flag a missing blend would pass unnoticed.
    bool blended = false;
    for (int i = 0; i < 240; ++i) {
        world.Step();
        if (brain->isBlending() && brain->blendProgress() > 0.3f && brain->blendProgress() < 0.7f) {
            blended = true; // seen halfway between the two cameras
            EXPECT_GT(brain->output().fieldOfView, 40.0f);
            EXPECT_LT(brain->output().fieldOfView, 60.0f);
        }
        // Index 60 is the 61st step, about 1 s in, so the switch at 1.5 s is still ahead.
        if (i == 60) {
            EXPECT_EQ(brain->activeCamera()->gameObject().name(), "Chase Cam");
            EXPECT_NEAR(brain->output().position.y, 3.0f, 0.1f);
        }
    }
    EXPECT_TRUE(blended);
    EXPECT_EQ(brain->activeCamera()->gameObject().name(), "Side Cam");
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(brain->output().fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(brain->GetComponent<Camera>()->fieldOfView(), 40.0f);
    EXPECT_EQ(brain->transform().position(), glm::vec3(8, 2, 12));
    const nlohmann::json state = brain->DumpState();
    EXPECT_EQ(state["lastSwitch"]["from"], "Chase Cam");
    // The tolerance is a little over one frame of 1/60 s.
    EXPECT_NEAR(state["lastSwitch"]["at"].get<double>(), 1.5, 0.02);
}

} // namespace
} // namespace engine
