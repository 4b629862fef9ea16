#include "game/util/Tween.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::World;
using game::Tween;

namespace {

// A world whose frames last an eighth of a second, so that progress values are exact.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { world.SetFrameTime(0.125); }

    // Starts a tween that records its calls in `calls`, then runs the frames.
    void Run(float time, int frames) {
        calls.clear();
        world.scheduler().Start(nullptr,
                                Tween::Animate(time, [this](float t) { calls.push_back(t); }));
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }

    std::vector<float> calls; // outlives the world, whose routines write to it
    World world;
};

} // namespace

TEST_F(TweenTest, ProgressOncePerFrameThenOneOnce) {
    Run(0.5f, 10);
    EXPECT_EQ(calls, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

TEST_F(TweenTest, NoTimeGivesOneAtOnce) {
    for (float time : {0.0f, -1.0f, NAN}) {
        SCOPED_TRACE(time);
        Run(time, 0);
        EXPECT_EQ(calls, std::vector<float>{1.0f}) << "synchronously, before any frame";
        world.Step();
        EXPECT_EQ(calls.size(), 1u);
    }
}

TEST_F(TweenTest, FollowsTheTimeScale) {
    engine::Time::SetTimeScale(0.5f);
    world.Step(); // the scale applies from the next frame
    Run(0.25f, 10);
    EXPECT_EQ(calls, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));

    engine::Time::SetTimeScale(0.0f);
    world.Step();
    Run(0.25f, 20);
    EXPECT_EQ(calls, std::vector<float>(21, 0.0f)) << "paused: progress holds at 0";
    engine::Time::SetTimeScale(1.0f);
    for (int i = 0; i < 4; ++i) {
        world.Step();
    }
    EXPECT_EQ(calls.back(), 1.0f);
    EXPECT_EQ(world.scheduler().Count(), 0u);
}
