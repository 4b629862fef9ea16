#include "tests/game/track/TrackWorld.h"

#include "engine/core/Time.h"
#include "game/track/VerticalMoving.h"

#include <cmath>

namespace game {
namespace {

using json = nlohmann::json;

class VerticalMovingTest : public testing::TrackWorld {
protected:
    VerticalMoving* Lift(float distance, float time) {
        json source = json::parse(R"({"name": "Lift", "position": [3, 1, 20],
            "components": [{"$type": "VerticalMoving"}]})");
        source["components"][0]["distance"] = distance;
        source["components"][0]["time"] = time;
        return Build(source)->GetComponent<VerticalMoving>();
    }
};

// A cycle of 4 s and 2 m: two seconds up by 2, two down, in straight runs.
TEST_F(VerticalMovingTest, ItRisesAndSinksOnceACycle) {
    VerticalMoving* lift = Lift(2.0f, 4.0f);
    Steps(1);
    struct Point {
        float t;
        float y;
    } points[] = {{0.0f, 1.0f}, {1.0f, 2.0f}, {2.0f, 3.0f}, {3.0f, 2.0f}, {3.999f, 1.0f}};
    for (const Point& p : points) {
        EXPECT_NEAR(lift->HeightAt(p.t), p.y, 1e-3f) << p.t;
    }
}

// It waits 2 s where it stands, then moves only up and down within its range, from a random
// point of its first cycle, one step a frame; x and z stay.
TEST_F(VerticalMovingTest, ItStartsAfterTwoSecondsAtARandomPointOfItsCycle) {
    VerticalMoving* lift = Lift(2.0f, 4.0f);
    RunFor(1.9);
    EXPECT_FALSE(lift->isMoving());
    EXPECT_EQ(lift->transform().position(), glm::vec3(3.0f, 1.0f, 20.0f));
    RunFor(0.2);
    ASSERT_TRUE(lift->isMoving());
    float lowest = 10.0f;
    float highest = -10.0f;
    float previous = lift->transform().position().y;
    float largestStep = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        world.Step();
        const glm::vec3 p = lift->transform().position();
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.z, 20.0f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        largestStep = std::max(largestStep, std::abs(p.y - previous));
        previous = p.y;
    }
    EXPECT_NEAR(lowest, 1.0f, 0.02f);
    EXPECT_NEAR(highest, 3.0f, 0.02f);
    EXPECT_LT(largestStep, 2.0f / 2.0f / 60.0f + 1e-4f); // a metre a second, a frame at a time
}

// A cycle of no time would divide by zero: it is reported, and the object stays where it is.
TEST_F(VerticalMovingTest, ACycleOfNoTimeIsReportedAndStaysPut) {
    for (float time : {0.0f, -1.0f}) {
        errors.clear();
        VerticalMoving* lift = Lift(2.0f, time);
        RunFor(3.0);
        EXPECT_FALSE(lift->isMoving());
        EXPECT_EQ(lift->transform().position(), glm::vec3(3.0f, 1.0f, 20.0f));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"Lift\""), std::string::npos) << errors[0];
        engine::DestroyImmediate(lift->gameObject());
    }
}

} // namespace
} // namespace game
