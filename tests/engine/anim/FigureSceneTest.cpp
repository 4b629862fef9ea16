/*
 * Instantiates a figure scene into a live world, steps it 240 times and then checks what its
 * animator and event counter have gathered: the state each layer ended in, how often the events
 * fired and how close the hand came to its grip. The expected counts hold for exactly this number
 * of steps.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationEventCounter.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

using namespace engine;

namespace {

// The showcase figure of the game's content, run for four seconds as the executable runs it.
TEST(FigureSceneTest, TheShowcaseFigureWalksAimsAndCountsItsSteps) {
    RegisterAnimationTypes();
    Assets::SetRoot(RUSHLINE_SOURCE_DIR "/content");
    World world;
    GameObject* figure = Assets::Instantiate("Scenes/AnimatorFigure");
    ASSERT_NE(figure, nullptr);
    for (int frame = 0; frame < 240; ++frame) {
        world.Step();
    }
    auto* animator = figure->GetComponent<Animator>();
    auto* counter = figure->GetComponent<AnimationEventCounter>();
    ASSERT_EQ(animator->layerCount(), 3);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Walk");
    EXPECT_EQ(animator->GetCurrentStateName(1), "Aim");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.8f);
    // Two idle cycles, then two walking ones.
    EXPECT_EQ(counter->CountOf("Settle"), 2u);
    EXPECT_EQ(counter->CountOf("FootL"), 2u);
    EXPECT_EQ(counter->CountOf("FootR"), 2u);
    // One IK pass for each step: 240 steps give 240 passes, so a change to the frame count has to
    // change this number too.
    EXPECT_EQ(animator->ikPassCount(), 240u);
    EXPECT_LT(animator->lookError(), 1.0f);
    glm::vec3 hand =
        figure->Find("Hips/Chest/RightArm/RightElbow/RightHand")->transform().position();
    EXPECT_LT(glm::length(hand - figure->Find("Grip")->transform().position()), 1e-3f);
    Assets::ClearCache();
}

} // namespace
