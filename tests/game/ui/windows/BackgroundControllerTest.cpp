/*
 * Checks how the window background dims in and out when Show and Hide are called on it directly.
 * Each test starts a fade, moves game time on with Frames, sixty to the second, and reads back
 * alpha and progress. Progress runs from 0 to 1 in both directions, so turning a fade round
 * mirrors it.
 */
#include "tests/game/ui/windows/WindowsTestSupport.h"

namespace game::testing {
namespace {

// The background on its own: one second each way, linear, fully shown at 0.5.
class Background : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        background->SetTimes(1.0f, 1.0f);
        background->SetMaxBackgroundAlpha(0.5f);
    }
    float alpha() const { return background->backgroundImage()->color().a; }
};

TEST_F(Background, InitClearsAndFadesRunToTheirEnds) {
    EXPECT_FALSE(background->backgroundImage()->enabled());
    EXPECT_FLOAT_EQ(alpha(), 0.0f);

    background->Show();
    EXPECT_TRUE(background->backgroundImage()->enabled());
    EXPECT_TRUE(background->showInProgress());
    Frames(30);
    EXPECT_NEAR(alpha(), 0.25f, 0.01f);
    // 30 and 40 frames make 70, past the 60 that a whole fade takes.
    Frames(40);
    EXPECT_FALSE(background->showInProgress());
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "lands on the end value exactly";

    background->Hide();
    Frames(70);
    EXPECT_FALSE(background->hideInProgress());
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(background->backgroundImage()->enabled());
}

TEST_F(Background, ReversingAFadeCarriesOnFromWhereItStood) {
    background->Show();
    Frames(24); // 0.4 of the fade-in
    EXPECT_NEAR(background->currentProgress(), 0.4f, 1e-3f);
    background->Hide();
    EXPECT_FALSE(background->showInProgress());
    EXPECT_TRUE(background->hideInProgress());
    // The turn mirrors the progress, 1 - 0.4 = 0.6, which keeps alpha at 0.5 * 0.4 = 0.2 without a
    // jump.
    EXPECT_NEAR(background->currentProgress(), 0.6f, 1e-3f);
    EXPECT_NEAR(alpha(), 0.2f, 1e-3f) << "the same dimming as before the turn";

    Frames(6); // 0.7 of the fade-out
    background->Show();
    EXPECT_NEAR(background->currentProgress(), 0.3f, 1e-3f);
    EXPECT_NEAR(alpha(), 0.15f, 1e-3f);
    // 0.7 of the fade-in is left, or 42 frames, so 45 finish it.
    Frames(45);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
}

TEST_F(Background, RepeatedCallsDoNotRestartARunningFade) {
    background->Show();
    Frames(12);
    const float progress = background->currentProgress();
    // A restart would throw the progress back from 0.2 to 0.
    background->Show();
    EXPECT_FLOAT_EQ(background->currentProgress(), progress);
    background->Hide();
    Frames(6);
    const float back = background->currentProgress();
    background->Hide();
    EXPECT_FLOAT_EQ(background->currentProgress(), back);
}

TEST_F(Background, FadesFollowTheCurveAndPauseWithTheGame) {
    // A curve that overshoots: the alpha follows it unclamped.
    background->SetCurves(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f),
                          engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    background->Show();
    // At 0.75 of the time the curve gives 1.5, and 1.5 * 0.5 = 0.75.
    Frames(45);
    EXPECT_NEAR(alpha(), 0.75f, 0.01f);
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(background->showInProgress()) << "scaled time stands still";
    engine::Time::SetTimeScale(1.0f);
    // 45 and 30 scaled frames pass the end. Alpha then settles on the maximum of 0.5, not on the
    // curve's last value, 2 * 0.5 = 1.
    Frames(30);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
}

} // namespace
} // namespace game::testing
