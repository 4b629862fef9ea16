/*
 * Runs the animator on content files rather than on controllers built in code. The fixture
 * registers the animation types and points the asset root at the tests' own content folder. One
 * test then instantiates a template figure and steps the world until its arm is in mid-wave; the
 * other loads a controller with a bad transition and reads the error text.
 */
#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "engine/anim/AnimationEventCounter.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

using namespace anim_test;

namespace {

class AnimatorContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationTypes();
        Assets::SetRoot(RUSHLINE_SOURCE_DIR "/tests/engine/anim/content");
    }
    // The cache belongs to Assets and not to the fixture, so it is emptied after each test.
    void TearDown() override { Assets::ClearCache(); }

    World _world;
};

TEST_F(AnimatorContentTest, ATemplateFigurePlaysItsControllerInTheFrame) {
    GameObject* waver = Assets::Instantiate("Templates/Waver");
    ASSERT_NE(waver, nullptr);
    auto* animator = waver->GetComponent<Animator>();
    auto* counter = waver->GetComponent<AnimationEventCounter>();
    animator->SetBool("Waving", true);
    for (int i = 0; i < 90; ++i) { // 1.5 s at 60 frames a second
        _world.Step();
    }
    EXPECT_EQ(animator->GetCurrentStateName(0), "Wave");
    EXPECT_EQ(counter->CountOf("Wave"), 1u);
    // 1.5 s into the loop minus the frame of the transition: near the top of the wave.
    float z = waver->Find("Body/Arm")->transform().localEulerAngles().z;
    EXPECT_NEAR(z, 40.0f, 2.0f);

    nlohmann::json dump = animator->DumpState();
    EXPECT_EQ(dump["layers"][0]["state"], "Wave");
    EXPECT_EQ(dump["eventCount"], 1);
    EXPECT_EQ(dump["parameters"]["Waving"], true);
}

TEST_F(AnimatorContentTest, ABrokenControllerIsAnErrorNamingItsFileAndFault) {
    try {
        // Load itself has to throw; an exception other than AssetError is not caught here and
        // fails the test too.
        Assets::Load<AnimatorController>("Animations/Broken");
        FAIL() << "a transition to a missing state was accepted";
    } catch (const AssetError& error) {
        std::string text = error.what();
        EXPECT_NE(text.find("Animations/Broken"), std::string::npos) << text;
        EXPECT_NE(text.find("goes to no state \"Run\""), std::string::npos) << text;
    }
}

} // namespace
