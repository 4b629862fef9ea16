#include "tests/game/movement/MovementWorld.h"

#include "engine/core/Time.h"
#include "game/movement/JumpCurve.h"
#include "game/movement/JumpTrigger.h"

#include <cmath>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>

namespace game {
namespace {

using testing::MovementWorld;
using testing::RunEveryTick;
using json = nlohmann::json;

// A take-off on the road at z with its landing marker `length` ahead.
json Ramp(float z, float length, float height) {
    return json{{"name", "Ramp"},
                {"position", {0, 0, z}},
                {"components",
                 {{{"$type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 2, 1}}},
                  {{"$type", "JumpTrigger"}, {"end", "End"}, {"height", height}}}},
                {"children", {{{"name", "End"}, {"position", {0, 0, length}}}}}};
}

// A curve given by the test.
class Curve : public JumpCurve {
public:
    Curve(glm::vec3 a, glm::vec3 b, float length) : _a(a), _b(b), _length(length) {}
    glm::vec3 GetPoint(float t) const override { return _a + (_b - _a) * t; }
    float GetDistance() const override { return _length; }

private:
    glm::vec3 _a;
    glm::vec3 _b;
    float _length;
};

using JumpTest = MovementWorld;

// The arc leaves the take-off and ends 0.1 above the landing marker, passing 3/4 of its height
// over the middle of the chord; its length is the sum of ten chords, the straight distance for a
// flat arc.
TEST_F(JumpTest, TheArcEndsJustAboveItsLandingMarker) {
    struct Case {
        float height;
        float length; // expected
    } cases[] = {{0.0f, 40.0f}, {6.0f, 42.44f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto* trigger = Build(Ramp(10.0f, 40.0f, c.height))->GetComponent<JumpTrigger>();
        const glm::vec3 end = trigger->end()->position();
        EXPECT_EQ(trigger->GetPoint(0.0f), glm::vec3(0.0f, 0.0f, 10.0f));
        EXPECT_NEAR(glm::distance(trigger->GetPoint(1.0f), end + glm::vec3(0.0f, 0.1f, 0.0f)), 0.0f,
                    1e-5f);
        EXPECT_NEAR(trigger->GetPoint(0.5f).y, 0.05f + 0.75f * c.height, 1e-4f);
        debug.clear();
        EXPECT_NEAR(trigger->GetDistance(), c.length, 0.01f);
        ASSERT_EQ(debug.size(), 1u);
        EXPECT_EQ(debug[0].rfind("Jump Distance ", 0), 0u) << debug[0];
        engine::DestroyImmediate(trigger->gameObject());
    }
}

// A flat arc of 40 units takes 2 s at 20 units a second, five times as long in slow motion, and
// puts the runner exactly at its end, 0.1 above the marker, handing the body back to physics.
TEST_F(JumpTest, ARampThrowsTheRunnerAlongItsArcAtTwentyUnitsASecond) {
    for (bool slowMotion : {false, true}) {
        SCOPED_TRACE(slowMotion ? "slow motion" : "normal");
        engine::GameObject* ramp = Build(Ramp(5.0f, 40.0f, 0.0f));
        PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
        movement->gameObject().AddComponent<RunEveryTick>();
        movement->JumpSlowMo(slowMotion);
        StepUntil([&] { return movement->isJump(); }, 2.0);
        ASSERT_TRUE(movement->isJump());
        const double airborne = StepUntil([&] { return !movement->isJump(); }, 20.0);
        EXPECT_NEAR(airborne, slowMotion ? 10.0 : 2.0, 0.05);
        EXPECT_EQ(movement->transform().position(), glm::vec3(0.0f, 0.1f, 45.0f));
        EXPECT_FALSE(movement->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_EQ(figure->jumps, 1);
        EXPECT_EQ(figure->landings, 1);
        engine::DestroyImmediate(movement->gameObject());
        engine::DestroyImmediate(ramp);
    }
}

// Listeners hear the landing of the jump they were added in (or the next one), once.
TEST_F(JumpTest, OnJumpEndIsHeardOnceAtTheNextLanding) {
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    Steps(2);
    const auto arc =
        std::make_shared<Curve>(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 10.0f), 10.0f);
    int heard = 0;
    ASSERT_TRUE(movement->Jump(arc));
    Steps(6);
    movement->OnJumpEnd.Add(this, [&heard] { ++heard; });
    StepUntil([&] { return !movement->isJump(); }, 2.0);
    EXPECT_EQ(heard, 1);
    ASSERT_TRUE(movement->Jump(arc));
    StepUntil([&] { return !movement->isJump(); }, 2.0);
    EXPECT_EQ(heard, 1);
}

// Jumps that cannot be flown: one of no number is refused with an error, one of no length lands
// at its end at once, one asked for in the air or for a unit that cannot move does not start.
TEST_F(JumpTest, JumpsThatCannotBeFlownDoNotStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 end(0.0f, 0.0f, 8.0f);
    struct Case {
        const char* name;
        float length;
        bool inTheAir;  // another jump runs already
        bool canMove;   // what the owner says
        bool starts;    // Jump's answer
        bool errorLine; // the refusal is logged
    } cases[] = {
        {"an arc of no number", nan, false, true, false, true},
        {"an arc of no length", 0.0f, false, true, true, false},
        {"a second jump in the air", 10.0f, true, true, false, false},
        {"a unit that cannot move", 10.0f, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f}, true);
        Steps(1);
        owner->alive = c.canMove;
        const auto first = std::make_shared<Curve>(glm::vec3(0.0f, 1.0f, 0.0f),
                                                   glm::vec3(0.0f, 1.0f, 20.0f), 20.0f);
        if (c.inTheAir) {
            ASSERT_TRUE(movement->Jump(first));
        }
        EXPECT_EQ(movement->Jump(std::make_shared<Curve>(glm::vec3(0.0f), end, c.length)),
                  c.starts);
        EXPECT_EQ(errors.size(), c.errorLine ? 1u : 0u);
        if (c.length == 0.0f) {
            Steps(1); // landed where the arc ends, in the step it started
            EXPECT_FALSE(movement->isJump());
            EXPECT_EQ(movement->transform().position(), end);
        }
        if (c.inTheAir) {
            StepUntil([&] { return !movement->isJump(); }, 3.0);
            EXPECT_EQ(movement->transform().position(), glm::vec3(0.0f, 1.0f, 20.0f));
            EXPECT_EQ(figure->landings, 1);
        }
        engine::DestroyImmediate(movement->gameObject());
    }
}

// A unit that dies in the air is let go where it is: no landing, nobody hears one, and the body
// is not handed back to physics (its death has it).
TEST_F(JumpTest, AUnitThatDiesInTheAirIsLetGo) {
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f}, true);
    Steps(1);
    int heard = 0;
    movement->OnJumpEnd.Add(this, [&heard] { ++heard; });
    ASSERT_TRUE(movement->Jump(
        std::make_shared<Curve>(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 20.0f), 20.0f)));
    Steps(20);
    owner->alive = false;
    const glm::vec3 there = movement->transform().position();
    Steps(3);
    EXPECT_FALSE(movement->isJump());
    EXPECT_NEAR(movement->transform().position().z, there.z, 0.5f);
    EXPECT_TRUE(movement->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(figure->landings, 0);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(movement->OnJumpEnd.HasListeners());
}

TEST_F(JumpTest, ARampWithoutItsLandingMarkerThrowsNobody) {
    json ramp = Ramp(3.0f, 10.0f, 1.0f);
    ramp["components"][1]["end"] = nullptr;
    Build(ramp);
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    movement->gameObject().AddComponent<RunEveryTick>();
    Steps(30);
    EXPECT_EQ(figure->jumps, 0);
    EXPECT_GT(movement->transform().position().z, 5.0f);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("has no landing marker"), std::string::npos) << errors[0];
}

} // namespace
} // namespace game
