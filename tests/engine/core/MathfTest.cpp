/*
 * Checks the scalar, angle, vector and rotation helpers against values worked out by hand. Many
 * cases sit on edges where a plain formula would divide by zero or normalize a zero vector, and
 * they pin the result chosen there. Exact comparison is used where the result has an exact float
 * value, and a tolerance elsewhere.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/epsilon.hpp>

#include <cmath>

namespace engine {
namespace {

// An absolute tolerance, in degrees where angles are compared.
constexpr float EPS = 1e-4f;

bool Near(const glm::vec3& a, const glm::vec3& b) {
    // Compares component by component, so one wrong axis is enough to fail.
    return glm::all(glm::epsilonEqual(a, b, EPS));
}

TEST(Mathf, RoundsHalfToEven) {
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2. Since -0.0f == 0.0f, the sign of a
    // zero result is not checked.
    const std::pair<float, float> cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},
                                             {-0.5f, -0.0f}, {-1.5f, -2.0f}, {2.4f, 2.0f},
                                             {2.6f, 3.0f},   {-2.6f, -3.0f}, {7.0f, 7.0f}};
    for (auto [value, rounded] : cases) {
        EXPECT_EQ(Mathf::Round(value), rounded) << value;
        EXPECT_EQ(Mathf::RoundToInt(value), static_cast<int>(rounded)) << value;
    }
}

TEST(Mathf, WrapsAndBouncesAngles) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // For t = 4 and length 3, Repeat gives 4 - 3 = 1 while PingPong has turned back by 1 and gives
    // 2. PingPong's full period is 6, so 7.5 lands at 1.5.
    const Case cases[] = {{0.0f, 3.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 2.0f, 2.0f},
                          {4.0f, 3.0f, 1.0f, 2.0f}, {-1.0f, 3.0f, 2.0f, 1.0f},
                          {7.5f, 3.0f, 1.5f, 1.5f}, {6.0f, 3.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, EPS) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, EPS) << c.t;
    }
    // A zero length yields 0 instead of a NaN.
    EXPECT_EQ(Mathf::Repeat(1.0f, 0.0f), 0.0f);
    // The short way round: 350 - 10 = 340, which wraps to -20. An exact half turn comes out
    // positive.
    EXPECT_NEAR(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f, EPS);
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, EPS);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f, EPS);
    // The result is not wrapped back: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, EPS);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, EPS);
}

TEST(Mathf, InterpolatesAndMovesTowards) {
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends leave no range to divide by; the result is 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // One unit is left and the step is 3, so it stops on the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_TRUE(Near(Mathf::MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4.0f), {0, 0, 4}));
    EXPECT_TRUE(Near(Mathf::MoveTowards(glm::vec3(0), glm::vec3(0, 0, 1), 4.0f), {0, 0, 1}));
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    // Zero counts as positive.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // As floats these two are one representable step apart; the pair at 1000 is two steps apart.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 200; ++i) {
        // The velocity is carried from call to call through the reference. 200 frames of 1/60 s
        // make about 3.3 s, some eleven smoothing times, enough to settle within 1e-3.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::INFINITY_F, 1.0f / 60.0f);
        EXPECT_LE(value, 10.0f);
        EXPECT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    value = 0.0f;
    // Left-over speed from the first run would distort the next check.
    velocity = 0.0f;
    // A limit of 2 units per second over 0.1 s allows 0.2 units.
    value = Mathf::SmoothDamp(value, 100.0f, velocity, 1.0f, 2.0f, 0.1f);
    EXPECT_LE(value, 0.2f + EPS) << "the speed limit holds";
    glm::vec3 v(0.0f);
    glm::vec3 position =
        Mathf::SmoothDamp(glm::vec3(0), glm::vec3(0, 0, 10), v, 0.3f, Mathf::INFINITY_F, 0.1f);
    EXPECT_GT(position.z, 0.0f);
    EXPECT_LT(position.z, 10.0f);
}

TEST(Mathf, RotationsInTheGameFrame) {
    const glm::vec3 forward(0, 0, 1);
    // Forward is +z and up is +y; a positive turn about up carries forward to +x.
    EXPECT_TRUE(Near(Mathf::AngleAxis(90.0f, {0, 1, 0}) * forward, {1, 0, 0}));
    EXPECT_TRUE(Near(Mathf::Euler(0, 90, 0) * forward, {1, 0, 0}));
    EXPECT_TRUE(Near(Mathf::LookRotation({1, 0, 0}) * forward, {1, 0, 0}));
    EXPECT_TRUE(Near(Mathf::LookRotation({0, 0, -1}) * glm::vec3(0, 1, 0), {0, 1, 0}));
    // A zero direction or axis cannot be normalized and gives no rotation.
    EXPECT_TRUE(Near(Mathf::LookRotation({0, 0, 0}) * forward, forward));
    // Straight down is parallel to the up axis, so their cross product gives no sideways axis and
    // another one is needed.
    EXPECT_TRUE(Near(Mathf::LookRotation({0, -3, 0}) * forward, {0, -1, 0}));
    EXPECT_TRUE(Near(Mathf::AngleAxis(30.0f, {0, 0, 0}) * forward, forward));

    // The opposite pair has no unique rotation axis, so just the resulting direction is compared.
    // The last pair shows that lengths do not matter.
    const std::pair<glm::vec3, glm::vec3> pairs[] = {{{1, 0, 0}, {0, 1, 0}},
                                                     {{0, 0, 1}, {0, 0, -1}},
                                                     {{1, 1, 0}, {1, 1, 0}},
                                                     {{2, 0, 0}, {0, 0, 5}}};
    for (auto [from, to] : pairs) {
        EXPECT_TRUE(
            Near(Mathf::FromToRotation(from, to) * glm::normalize(from), glm::normalize(to)));
    }

    EXPECT_NEAR(Mathf::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, EPS);
    EXPECT_NEAR(Mathf::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90.0f, EPS);
    EXPECT_NEAR(Mathf::Angle(glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)), 180.0f, EPS);
    EXPECT_EQ(Mathf::Angle(glm::vec3(0), glm::vec3(0, 0, 1)), 0.0f);

    // The constructor takes w first, so this is the identity.
    glm::quat from(1, 0, 0, 0);
    glm::quat to = Mathf::Euler(0, 90, 0);
    EXPECT_NEAR(Mathf::Angle(from, to), 90.0f, EPS);
    glm::quat step = Mathf::RotateTowards(from, to, 30.0f);
    // Angles recovered from rounded rotations are less exact, hence the wider tolerance.
    EXPECT_NEAR(Mathf::Angle(from, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Mathf::Angle(Mathf::RotateTowards(from, to, 200.0f), to), 0.0f, 1e-2f);

    // This overload takes radians, unlike the quaternion one above, and limits the change of
    // length separately: 45 degrees of turn, and 2 grows towards 4 by at most 1, giving 3.
    glm::vec3 turned =
        Mathf::RotateTowards(glm::vec3(0, 0, 2), glm::vec3(4, 0, 0), Mathf::PI / 4.0f, 1.0f);
    EXPECT_NEAR(glm::length(turned), 3.0f, EPS);
    EXPECT_NEAR(Mathf::Angle(turned, glm::vec3(0, 0, 1)), 45.0f, 1e-2f);
}

} // namespace
} // namespace engine
