// Sequences: their timeline, callbacks, loops (also of the tweens inside), delays and kills.
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() {
        world.SetFrameTime(0.1);
        object = world.CreateObject("Mover");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    Transform& t() { return object->transform(); }
    std::shared_ptr<Tweener<glm::vec3>> MoveX(float x, float duration) {
        auto tween = Tweens::LocalMove(t(), {x, 0, 0}, duration);
        tween->SetEase(Ease::Linear);
        return tween;
    }

    World world;
    GameObject* object = nullptr;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeline) {
    auto sequence = Tweens::NewSequence();
    std::vector<std::string> calls;
    sequence->Append(MoveX(10.0f, 1.0f));                             // 0 .. 1
    sequence->Join(Tweens::Scale(t(), 2.0f, 0.5f));                   // 0 .. 0.5
    sequence->AppendInterval(0.5f);                                   // 1 .. 1.5
    sequence->AppendCallback([&] { calls.push_back("after wait"); }); // at 1.5
    sequence->Append(MoveX(0.0f, 1.0f));                              // 1.5 .. 2.5
    sequence->InsertCallback(0.2f, [&] { calls.push_back("early"); });
    sequence->OnComplete([&] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence->duration(), 2.5f);
    EXPECT_EQ(Tweens::activeCount(), 1u); // the tweens inside belong to the sequence
    // Joined to the early callback: runs 0.2 .. 0.4, beside the first move.
    sequence->Join(Tweens::LocalRotate(t(), glm::vec3(0, 90, 0), 0.2f));
    EXPECT_FLOAT_EQ(sequence->duration(), 2.5f);

    Frames(5);
    EXPECT_NEAR(t().localPosition().x, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t().localScale().x, 2.0f);
    EXPECT_NEAR(t().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(calls, std::vector<std::string>{"early"});
    Frames(7); // 1.2 s: waiting at the end of the first move
    EXPECT_FLOAT_EQ(t().localPosition().x, 10.0f);
    Frames(3); // 1.5 s: the second move starts from where the first one ended
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "after wait"}));
    Frames(5);
    EXPECT_NEAR(t().localPosition().x, 5.0f, 1e-3f);
    Frames(5);
    EXPECT_FLOAT_EQ(t().localPosition().x, 0.0f);
    EXPECT_EQ(calls.back(), "done");
    EXPECT_FALSE(sequence->isActive());
}

TEST_F(SequenceTest, LoopingSequenceRestartsFromItsFirstValuesAndYoyoRunsItBackwards) {
    struct Case {
        LoopType type;
        int frames;
        float x;
    };
    // Two moves, to 10 and then to 20, 1 s each; looped three times.
    const Case cases[] = {
        {LoopType::Restart, 25, 5.0f},  // second pass, halfway through the first move
        {LoopType::Restart, 35, 15.0f}, // second pass, second move
        {LoopType::Yoyo, 25, 15.0f},    // second pass runs back: halfway through the second move
        {LoopType::Yoyo, 35, 5.0f},     {LoopType::Yoyo, 60, 20.0f}, // three passes end at the end
    };
    for (const Case& c : cases) {
        t().SetLocalPosition({0, 0, 0});
        auto sequence = Tweens::NewSequence();
        int wraps = 0;
        sequence->Append(MoveX(10.0f, 1.0f)).Append(MoveX(20.0f, 1.0f));
        sequence->AppendCallback([&] { ++wraps; });
        sequence->SetLoops(3, c.type);
        Frames(c.frames);
        EXPECT_NEAR(t().localPosition().x, c.x, 1e-3f)
            << static_cast<int>(c.type) << " " << c.frames;
        EXPECT_GE(wraps, 1);
        sequence->Kill();
        Frames(1);
    }
}

TEST_F(SequenceTest, EndlessSwingBetweenTwoRotationsKeepsSwinging) {
    // The aim arrow: from -30 to +30 degrees and back, 1 s each with a cubic ease-out, for ever.
    t().SetLocalRotation(Mathf::Euler(0, 0, -30));
    auto swing = Tweens::NewSequence();
    auto there = Tweens::LocalRotate(t(), glm::vec3(0, 0, 30), 1.0f);
    there->SetEase(Ease::OutCubic);
    auto back = Tweens::LocalRotate(t(), glm::vec3(0, 0, -30), 1.0f);
    back->SetEase(Ease::OutCubic);
    swing->Append(there).Append(back).SetLoops(-1);
    const auto roll = [&] { return Mathf::DeltaAngle(0.0f, t().localEulerAngles().z); };
    for (int pass = 0; pass < 3; ++pass) {
        Frames(10);
        EXPECT_NEAR(roll(), 30.0f, 1e-2f) << pass;
        Frames(5);
        EXPECT_GT(roll(), -30.0f);
        EXPECT_LT(roll(), 0.0f); // past halfway back: the ease is fast at first
        Frames(5);
        EXPECT_NEAR(roll(), -30.0f, 1e-2f) << pass;
    }
    EXPECT_TRUE(swing->isPlaying());
    EXPECT_EQ(swing->completedLoops(), 3);
}

TEST_F(SequenceTest, TweensInsideKeepTheirDelayAndLoopsAndKillsReachThem) {
    auto inner = MoveX(10.0f, 0.5f);
    inner->SetLoops(2, LoopType::Yoyo).SetDelay(0.5f);
    auto endless = Tweens::Scale(t(), 3.0f, 0.5f);
    endless->SetLoops(-1);
    auto sequence = Tweens::NewSequence();
    sequence->Append(inner).Join(endless); // the endless one plays once inside
    EXPECT_FLOAT_EQ(sequence->duration(), 1.5f);
    Frames(8); // 0.8 s: inner is 0.3 s into its first pass
    EXPECT_NEAR(t().localPosition().x, 6.0f, 1e-3f);
    EXPECT_NEAR(t().localScale().x, 3.0f, 1e-3f);
    Frames(4); // 1.2 s: on its way back
    EXPECT_NEAR(t().localPosition().x, 6.0f, 1e-3f);
    sequence->Kill();
    EXPECT_FALSE(inner->isActive());
    EXPECT_FALSE(endless->isActive());
    Frames(3);
    EXPECT_NEAR(t().localPosition().x, 6.0f, 1e-3f);
}

TEST_F(SequenceTest, SequenceDelayIdAndKillByIdWithComplete) {
    auto sequence = Tweens::NewSequence();
    sequence->Append(MoveX(4.0f, 1.0f));
    sequence->SetDelay(1.0f).SetId("intro");
    Frames(10);
    EXPECT_NEAR(t().localPosition().x, 0.0f, 1e-5f);
    Frames(2);
    EXPECT_GT(t().localPosition().x, 0.0f);
    EXPECT_EQ(Tweens::KillById("intro", true), 1u);
    EXPECT_FLOAT_EQ(t().localPosition().x, 4.0f);
}

TEST_F(SequenceTest, SequenceInsideASequenceRewindsWithItAndRunsItsCallbacksOncePerPass) {
    auto inner = Tweens::NewSequence();
    int innerCalls = 0;
    inner->Append(MoveX(10.0f, 0.5f)).Append(MoveX(20.0f, 0.5f));
    inner->AppendCallback([&] { ++innerCalls; });
    auto outer = Tweens::NewSequence();
    outer->Append(inner).Append(MoveX(30.0f, 1.0f)).SetLoops(2);
    EXPECT_FLOAT_EQ(outer->duration(), 2.0f);
    Frames(15);
    EXPECT_NEAR(t().localPosition().x, 25.0f, 1e-3f);
    Frames(8); // 2.3 s: the second pass began again from the first move's start
    EXPECT_NEAR(t().localPosition().x, 6.0f, 1e-3f);
    Frames(17);
    EXPECT_FLOAT_EQ(t().localPosition().x, 30.0f);
    EXPECT_EQ(innerCalls, 2);
    EXPECT_FALSE(outer->isActive());
}

TEST_F(SequenceTest, SequenceOfCallbacksAloneRunsThemOnceAndCompletes) {
    auto sequence = Tweens::NewSequence();
    int calls = 0;
    sequence->AppendCallback([&] { ++calls; }).AppendCallback([&] { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(sequence->isActive());
}

TEST_F(SequenceTest, AddingToAPlayingSequenceOrReusingATweenIsRefused) {
    auto sequence = Tweens::NewSequence();
    auto move = MoveX(1.0f, 1.0f);
    sequence->Append(move);
    auto other = Tweens::NewSequence();
    other->Append(move); // already owned
    EXPECT_EQ(other->entryCount(), 0u);
    Frames(1);
    sequence->Append(MoveX(2.0f, 1.0f)); // the sequence has begun
    EXPECT_EQ(sequence->entryCount(), 1u);
}

TEST_F(SequenceTest, TweenPlayerPlaysDesignerStepsAndDiesWithItsObject) {
    auto* player = object->AddComponent<TweenPlayer>();
    TweenStep up;
    up.action = TweenAction::LocalMove;
    up.vector = {0, 2, 0};
    up.duration = 0.5f;
    up.ease = Ease::Linear;
    TweenStep shake;
    shake.action = TweenAction::ShakeRotation;
    shake.duration = 0.5f;
    shake.strength = glm::vec3(10.0f);
    shake.link = TweenLink::Join;
    TweenStep grow;
    grow.action = TweenAction::Scale;
    grow.vector = glm::vec3(2.0f);
    grow.relative = true; // by 2 more on each axis
    grow.duration = 0.5f;
    grow.ease = Ease::Linear;
    player->steps = {up, shake, grow};
    player->loops = 2;
    Frames(5);
    EXPECT_NEAR(t().localPosition().y, 2.0f, 1e-3f);
    Frames(4);
    EXPECT_NEAR(t().localScale().x, 2.6f, 1e-3f);
    EXPECT_LT(Mathf::Angle(t().localRotation(), glm::quat(1, 0, 0, 0)),
              1e-3f); // the shake ended at rest
    EXPECT_EQ(player->stepsStarted(), 3);
    EXPECT_EQ(player->completedLoops(), 0);
    Frames(2); // the second pass starts again from the first values
    EXPECT_EQ(player->completedLoops(), 1);
    EXPECT_LT(t().localPosition().y, 1.0f);
    EXPECT_NEAR(t().localScale().x, 1.0f, 1e-3f);
    Frames(9);
    EXPECT_EQ(player->completedLoops(), 2);
    EXPECT_NEAR(t().localScale().x, 3.0f, 1e-3f);

    player->Play();
    world.Destroy(object);
    Frames(2);
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

} // namespace
} // namespace engine
