/*
 * Checks inverse kinematics on a small figure whose positions can be worked out by hand. One test
 * calls the two-bone solver directly; the others go through Animator::Evaluate, where
 * AnimatorIKTargets supplies look and hand goals during the IK pass of its layer. The states carry
 * no clips, so what moves the bones away from the built pose is IK alone, and a pass without goals
 * has to leave that pose.
 */
#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "engine/anim/AnimatorIKTargets.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

using namespace anim_test;

namespace {

// A figure: hips at the origin, chest 1 m up, head 0.5 m above it, a left arm along -X of two
// 0.5 m bones.
class AnimatorIKTest : public ::testing::Test {
protected:
    void SetUp() override {
        _figure = _world.CreateObject("Figure");
        GameObject* hips = _world.CreateObject("Hips", _figure);
        _chest = _world.CreateObject("Chest", hips);
        _chest->transform().SetLocalPosition({0, 1, 0});
        _head = _world.CreateObject("Head", _chest);
        _head->transform().SetLocalPosition({0, 0.5f, 0});
        _shoulder = _world.CreateObject("LeftArm", _chest);
        _shoulder->transform().SetLocalPosition({-0.2f, 0.3f, 0});
        _elbow = _world.CreateObject("LeftElbow", _shoulder);
        _elbow->transform().SetLocalPosition({-0.5f, 0, 0});
        _hand = _world.CreateObject("LeftHand", _elbow);
        _hand->transform().SetLocalPosition({-0.5f, 0, 0});

        auto skeleton = std::make_shared<SkeletonDescription>();
        skeleton->hips = "Hips";
        skeleton->chest = "Hips/Chest";
        skeleton->head = "Hips/Chest/Head";
        skeleton->leftElbow = "Hips/Chest/LeftArm/LeftElbow";
        skeleton->leftHand = "Hips/Chest/LeftArm/LeftElbow/LeftHand";
        _animator = _figure->AddComponent<Animator>();
        _animator->SetSkeleton(skeleton);
        AnimatorLayerInfo base = Layer("Base", {State("Idle")});
        AnimatorLayerInfo upper = Layer("Upper", {State("Aim")});
        // Only this layer asks for an IK pass, so one Evaluate runs one pass although there are
        // two layers. The layer set on _targets below has to be the index of this one, 1, for the
        // goals to be set.
        upper.ikPass = true;
        _animator->SetController(Controller({}, {base, upper}));
        _targets = _figure->AddComponent<AnimatorIKTargets>();
        _targets->layer = 1;
    }

    World _world;
    GameObject* _figure = nullptr;
    GameObject* _chest = nullptr;
    GameObject* _head = nullptr;
    GameObject* _shoulder = nullptr;
    GameObject* _elbow = nullptr;
    GameObject* _hand = nullptr;
    Animator* _animator = nullptr;
    AnimatorIKTargets* _targets = nullptr;
};

TEST_F(AnimatorIKTest, TwoBoneSolverReachesOrPointsAtTheTarget) {
    // Read once from the first figure: (-0.2, 1 + 0.3, 0) = (-0.2, 1.3, 0). The loop builds a new
    // figure at the same place for each case, so the value holds for them too.
    const glm::vec3 shoulder = _shoulder->transform().position();
    struct Case {
        glm::vec3 target;
        bool reachable;
    };
    // The arm reaches 0.5 + 0.5 = 1 m from the shoulder. The first three targets are about 0.76,
    // 0.32 and 0.9 m away, the last about 3.05 m.
    const Case cases[] = {{{-0.6f, 1.8f, 0.4f}, true},
                          {{-0.3f, 1.0f, 0.0f}, true},
                          {{-0.2f, 1.3f, 0.9f}, true},
                          {{-3.0f, 2.0f, 1.0f}, false}};
    for (const Case& c : cases) {
        SetUp(); // a straight arm each time
        SolveTwoBoneIK(_shoulder->transform(), _elbow->transform(), _hand->transform(), c.target);
        glm::vec3 hand = _hand->transform().position();
        if (c.reachable) {
            EXPECT_LT(glm::length(hand - c.target), 1e-3f);
        } else {
            EXPECT_NEAR(glm::length(hand - shoulder), 1.0f, 1e-3f); // straight
            EXPECT_LT(Mathf::Angle(hand - shoulder, c.target - shoulder), 0.1f);
        }
        // The bones keep their lengths.
        EXPECT_NEAR(glm::length(_elbow->transform().position() - shoulder), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::length(hand - _elbow->transform().position()), 0.5f, 1e-4f);
    }
}

TEST_F(AnimatorIKTest, TheLayersPassTurnsTheHeadToTheLookPointWithoutBuildingUp) {
    GameObject* point = _world.CreateObject("LookPoint");
    // Level with the head, which is at 1 + 0.5 = 1.5 m, so the look is a pure turn of 45 degrees
    // from +Z towards +X.
    point->transform().SetPosition({3, 1.5f, 3});
    _targets->lookTarget.Set(&point->transform());
    _targets->bodyWeight = 1.0f;

    _animator->Evaluate(0.1f);
    EXPECT_EQ(_animator->ikPassCount(), 1u);
    EXPECT_LT(_animator->lookError(), 0.5f);
    glm::quat chest = _chest->transform().localRotation();
    EXPECT_GT(Mathf::Angle(chest, glm::quat(1, 0, 0, 0)), 1.0f); // the chest took its share

    // The same goal again has to give the same chest turn. If the pass started from the chest as
    // the last pass left it, its share would be added a second time.
    _animator->Evaluate(0.1f);
    EXPECT_LT(Mathf::Angle(_chest->transform().localRotation(), chest), 1e-3f);

    _targets->lookWeight = 0.0f; // goals start at zero each pass: nothing left turned
    _animator->Evaluate(0.1f);
    EXPECT_LT(Mathf::Angle(_chest->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_LT(Mathf::Angle(_head->transform().forward(), glm::vec3(0, 0, 1)), 1e-3f);
}

TEST_F(AnimatorIKTest, HandGoalsReachAndTurnTheHand) {
    GameObject* grip = _world.CreateObject("Grip");
    grip->transform().SetPosition({-0.5f, 1.2f, 0.5f});
    grip->transform().SetRotation(Mathf::Euler(0, 90, 0));
    _targets->leftHandTarget.Set(&grip->transform());

    _animator->Evaluate(0.1f);
    EXPECT_LT(glm::length(_hand->transform().position() - grip->transform().position()), 1e-3f);
    EXPECT_LT(Mathf::Angle(_hand->transform().rotation(), grip->transform().rotation()), 0.1f);

    _targets->layer = 0; // the pass of layer 1 no longer sets goals: the arm is as animated
    _animator->Evaluate(0.1f);
    // The end of the straight arm: -0.2 - 0.5 - 0.5 = -1.2.
    EXPECT_NEAR(_hand->transform().position().x, -1.2f, 1e-4f);
}

} // namespace
