/*
 * Samples small curves and gradients built in memory and compares the results with values worked
 * out by hand. Each test builds its own objects, so no state passes between tests and their order
 * does not matter. Wrapping, key order, tangents and the two gradient modes are checked through
 * Evaluate and the stored keys.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"

using engine::AnimationCurve;
using engine::Color;
using engine::CurveWrap;
using engine::Gradient;
using engine::GradientMode;

namespace {

TEST(DesignerCurve, EvaluatesKeysAndWraps) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.SetPostWrap(CurveWrap::Loop);
    AnimationCurve bounce = AnimationCurve::Linear(0, 0, 1, 1);
    bounce.SetPostWrap(CurveWrap::PingPong);
    bounce.SetPreWrap(CurveWrap::PingPong);
    // The smooth step at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Past the end of a 0 to 1
    // curve, Loop keeps the fraction (3.5 reads as 0.5), while PingPong runs back (1.25 reads as 2
    // - 1.25 = 0.75) and then forward again (2.25 reads as 0.25).
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    } cases[] = {
        {&line, 1.0f, 2.0f},     {&line, -5.0f, 0.0f},     {&line, 9.0f, 4.0f}, // clamped outside
        {&ease, 0.5f, 0.5f},     {&ease, 0.25f, 0.15625f},                      // smooth step
        {&loop, 1.25f, 0.25f},   {&loop, 3.5f, 0.5f},      {&bounce, 1.25f, 0.75f},
        {&bounce, 2.25f, 0.25f}, {&bounce, -0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "at " << c.time;
    }
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({{1, 7, 0, 0}}).Evaluate(-3), 7.0f);
}

TEST(DesignerCurve, KeysStaySortedAndLinearTangentsFollowTheSegments) {
    AnimationCurve curve({{2, 0, 0, 0}, {0, 0, 0, 0}});
    // AddKey returns the index where the key landed: time 1 falls between 0 and 2, so 1.
    EXPECT_EQ(curve.AddKey({1, 10, 0, 0}), 1);
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    curve.SetLinearTangents();
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 5.0f, 1e-5f);
    // The segments rise by 10 and fall by 10 over one second each, so the middle key needs a
    // different tangent on each side.
    EXPECT_EQ(curve.keys()[1].inTangent, 10.0f);
    EXPECT_EQ(curve.keys()[1].outTangent, -10.0f);
}

TEST(DesignerGradient, BlendsOrHoldsColourAndAlphaSeparately) {
    Gradient ramp({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    Color middle = ramp.Evaluate(0.5f);
    EXPECT_NEAR(middle.r, 0.5f, 1e-6f);
    EXPECT_NEAR(middle.b, 0.5f, 1e-6f);
    EXPECT_NEAR(middle.a, 0.0f, 1e-6f); // the alpha keys end at 0.5
    EXPECT_NEAR(ramp.Evaluate(0.25f).a, 0.5f, 1e-6f);
    EXPECT_EQ(ramp.Evaluate(-1.0f), Color::Red());

    Gradient steps({{Color::Red(), 0.25f}, {Color::Green(), 0.75f}}, {}, GradientMode::Fixed);
    EXPECT_EQ(steps.Evaluate(0.1f), Color::Red());
    EXPECT_EQ(steps.Evaluate(0.25f), Color::Red()); // a key holds up to its own time
    EXPECT_EQ(steps.Evaluate(0.3f), Color::Green());
    EXPECT_EQ(steps.Evaluate(1.0f), Color::Green());
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::White());
    EXPECT_EQ(Gradient::Between(Color::Clear(), Color::White()).Evaluate(0.5f),
              Color(0.5f, 0.5f, 0.5f, 0.5f));
}

} // namespace
