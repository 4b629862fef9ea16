// The tween showcase scene as the game runs it: built from content, stepped for 5 s.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenRunner.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Loads a scene from the content directory and steps it while tracking how high the crate gets,
// then checks where everything came to rest. The crate's player must have counted three loops and
// stopped, with position, scale and material colour at their final values. The lamp's player in
// the same scene must still report that it is playing.
TEST(TweenShowcaseTest, CrateRunsItsSequenceThreeTimesAndEndsAtRestWhileTheLampSwingsOn) {
    RegisterRenderComponents();
    RegisterTweenComponents();
    Assets::SetRoot(std::string(RUSHLINE_SOURCE_DIR) + "/content");
    World world;
    TweenRunner::Of(world);
    GameObject* root = Assets::Instantiate("Scenes/TweenSequence");
    GameObject* crate = root->Find("Crate");
    auto* player = crate->GetComponent<TweenPlayer>();
    float highest = 0.0f;
    // The peak has to be sampled after each step, because the crate is back at 0.5 when the loop
    // ends. The frame time stays at the world's default: 300 steps for 5 s are 1/60 s each.
    for (int i = 0; i < 300; ++i) {
        world.Step();
        highest = std::max(highest, crate->transform().localPosition().y);
    }
    EXPECT_EQ(player->completedLoops(), 3);
    EXPECT_FALSE(player->DumpState()["playing"].get<bool>());
    EXPECT_NEAR(highest, 1.5f, 0.35f); // rose (and shook) at the top
    EXPECT_NEAR(crate->transform().localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(crate->transform().localPosition().x, 0.0f, 1e-4f); // the shake left no offset
    EXPECT_NEAR(crate->transform().localScale().x, 1.0f, 1e-4f);
    const Color red = crate->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    EXPECT_NEAR(red.r, 1.0f, 1e-5f);
    EXPECT_NEAR(red.g, 0.2f, 1e-5f);
    EXPECT_NEAR(red.b, 0.1f, 1e-5f);
    EXPECT_TRUE(
        root->Find("Lamp")->GetComponent<TweenPlayer>()->DumpState()["playing"].get<bool>());
}

} // namespace
} // namespace engine
