#include "game/movement/PlayerMovement.h"

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/movement/JumpCurve.h"
#include "game/movement/MovementAnimation.h"

#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>

namespace game {
namespace {

constexpr int OBSTACLE_LAYER = 11;

// What the movement tells the figure.
class RecordingFigure : public engine::Component, public MovementAnimation {
public:
    void SetSpeed(float s) override { speed = s; }
    void StartJump() override { ++jumps; }
    void EndJump() override { ++landings; }
    void Falling() override {}

    float speed = -1.0f;
    int jumps = 0;
    int landings = 0;
};

// Asks to run every physics tick, as the running behaviours do, and notes what the run set.
class RunEveryTick : public engine::Component {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<engine::Rigidbody>();
        before = body->velocity();
        GetComponent<PlayerMovement>()->Run();
        velocity = body->velocity();
        slowRuns += velocity.z < GetComponent<PlayerMovement>()->speed() ? 1 : 0;
    }
    glm::vec3 before{0.0f};
    glm::vec3 velocity{0.0f};
    int slowRuns = 0; // runs below the run speed
};

// A straight arc of 40 units (2 s of jump) from a to b.
class StraightArc : public JumpCurve {
public:
    StraightArc(glm::vec3 a, glm::vec3 b) : _a(a), _b(b) {}
    glm::vec3 GetPoint(float t) const override { return _a + (_b - _a) * t; }
    float GetDistance() const override { return glm::length(_b - _a); }

private:
    glm::vec3 _a;
    glm::vec3 _b;
};

class PlayerMovementTest : public ::testing::Test {
protected:
    PlayerMovementTest() {
        world.AddSystem<engine::PhysicsSystem>();
        engine::GameObject* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 100.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 300.0f});
    }

    // A runner standing at position, the figure on a child as on a unit's model.
    PlayerMovement* Runner(const glm::vec3& position) {
        engine::GameObject* runner = world.CreateObject("Runner");
        runner->SetActive(false);
        runner->transform().SetPosition(position);
        auto* box = runner->AddComponent<engine::BoxCollider>();
        box->SetCenter({0.0f, 1.0f, 0.0f});
        box->SetSize({0.8f, 2.0f, 0.8f});
        runner->AddComponent<engine::Rigidbody>()->SetConstraints(engine::FREEZE_ROTATION);
        auto* movement = runner->AddComponent<PlayerMovement>();
        const nlohmann::json fields = {{"obstacleMask", {OBSTACLE_LAYER}}};
        engine::JsonFieldReader reader(fields, {"test", "", "fields"});
        reader.ReadRecord([movement](engine::Reflector& r) { movement->Reflect(r); });
        figure = world.CreateObject("Model", runner)->AddComponent<RecordingFigure>();
        runner->SetActive(true);
        return movement;
    }
    engine::GameObject* Obstacle(float z) {
        engine::GameObject* wall = world.CreateObject("Obstacle");
        wall->SetLayer(OBSTACLE_LAYER);
        wall->transform().SetPosition({0.0f, 0.75f, z});
        wall->AddComponent<engine::BoxCollider>()->SetSize({3.0f, 2.5f, 0.2f});
        return wall;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }

    engine::World world;
    RecordingFigure* figure = nullptr;
};

TEST_F(PlayerMovementTest, RunsAlongTheTrackKeepingItsFall) {
    for (float height : {0.0f, 6.0f}) {
        PlayerMovement* movement = Runner({height * 2.0f, height, 0.0f});
        auto* runner = movement->gameObject().AddComponent<RunEveryTick>();
        Steps(20);
        EXPECT_EQ(runner->velocity.x, 0.0f);
        EXPECT_EQ(runner->velocity.y, runner->before.y);
        EXPECT_EQ(runner->velocity.z, 20.0f);
        EXPECT_FLOAT_EQ(figure->speed, glm::length(runner->velocity) / 20.0f);
        if (height > 0.0f) {
            EXPECT_GT(figure->speed, 1.0f); // falling: faster than a run on flat road
        } else {
            EXPECT_NEAR(figure->speed, 1.0f, 1e-3f);
        }
        engine::DestroyImmediate(movement->gameObject());
    }
}

TEST_F(PlayerMovementTest, StopsDeadBeforeAnObstacleAndGoesOnWhenItIsGone) {
    engine::GameObject* wall = Obstacle(10.0f);
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    auto* runner = movement->gameObject().AddComponent<RunEveryTick>();
    Steps(60);
    const float z = movement->transform().position().z;
    EXPECT_GT(z, 7.0f);
    EXPECT_LT(z, 8.0f); // the probe reaches 2 ahead of the unit's position
    EXPECT_EQ(runner->velocity, glm::vec3(0.0f));
    EXPECT_EQ(figure->speed, 0.0f);

    wall->SetActive(false);
    Steps(2);
    EXPECT_EQ(runner->velocity.z, 20.0f);
    EXPECT_GT(movement->transform().position().z, z);
}

TEST_F(PlayerMovementTest, AJumpCarriesTheUnitAtTwentyUnitsASecondOfArc) {
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    auto* runner = movement->gameObject().AddComponent<RunEveryTick>();
    Steps(5);
    int landed = 0;
    movement->OnJumpEnd.Add(this, [&landed] { ++landed; });
    const double start = engine::Time::time();
    movement->Jump(
        std::make_shared<StraightArc>(glm::vec3(0.0f, 1.0f, 5.0f), glm::vec3(0.0f, 1.0f, 45.0f)));
    EXPECT_TRUE(movement->isJump());
    EXPECT_EQ(figure->jumps, 1);
    while (movement->isJump() && engine::Time::time() - start < 5.0) {
        Steps(1);
        // Running leaves a jumping body to its jump.
        EXPECT_EQ(runner->velocity, runner->before);
    }
    EXPECT_NEAR(engine::Time::time() - start, 2.0, 0.05);
    EXPECT_EQ(movement->transform().position(), glm::vec3(0.0f, 1.0f, 45.0f));
    EXPECT_FALSE(movement->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(figure->landings, 1);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(movement->OnJumpEnd.HasListeners()); // heard once, then forgotten
}

TEST_F(PlayerMovementTest, SlowMotionStretchesTheJumpFromTheNextStep) {
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    Steps(1);
    movement->JumpSlowMo(true);
    movement->Jump(
        std::make_shared<StraightArc>(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 40.0f)));
    const double start = engine::Time::time();
    // 1 s of slow motion covers a tenth of the arc; the rest at the normal rate takes 1.8 s.
    while (engine::Time::time() - start < 1.0) {
        Steps(1);
    }
    EXPECT_NEAR(movement->transform().position().z, 4.0f, 0.5f);
    movement->JumpSlowMo(false);
    int landed = 0;
    movement->OnJumpEnd.Add(this, [&landed] { ++landed; });
    while (movement->isJump() && engine::Time::time() - start < 20.0) {
        Steps(1);
    }
    EXPECT_NEAR(engine::Time::time() - start, 2.8, 0.05);
    EXPECT_EQ(landed, 1);
}

// A crate that is rammed holds the runner back through the run itself: the run writes the velocity
// every physics step, so a slow-down written onto the body would be gone by the next step.
TEST_F(PlayerMovementTest, ASlowHoldsTheRunBackForItsTimeAndNoLonger) {
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    auto* runner = movement->gameObject().AddComponent<RunEveryTick>();
    Steps(5);
    movement->Slow(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(movement->slowFactor(), 0.5f);
    const float start = movement->transform().position().z;
    const double began = engine::Time::time();
    while (engine::Time::time() - began < 1.0) {
        Steps(1);
        if (engine::Time::time() - began <= 0.5) {
            EXPECT_EQ(runner->velocity.z, 10.0f);
            EXPECT_FLOAT_EQ(figure->speed, 0.5f);
        }
    }
    EXPECT_EQ(runner->slowRuns, 25); // the physics steps of 0.5 s
    EXPECT_EQ(runner->velocity.z, 20.0f);
    EXPECT_EQ(movement->slowFactor(), 1.0f);
    // 0.5 s at half speed and 0.5 s at full speed: 15 units instead of 20.
    EXPECT_NEAR(movement->transform().position().z - start, 15.0f, 0.5f);
}

TEST_F(PlayerMovementTest, SlowsThatOverlapKeepTheStrongerAndTheLaterAndBadOnesSlowNothing) {
    PlayerMovement* movement = Runner({0.0f, 0.0f, 0.0f});
    Steps(1);
    movement->Slow(0.25f, 2.0f);
    movement->Slow(0.75f, 0.1f); // stronger, shorter: the stronger factor until the later end
    EXPECT_FLOAT_EQ(movement->slowFactor(), 0.25f);
    Steps(30);
    EXPECT_FLOAT_EQ(movement->slowFactor(), 0.25f);
    Steps(100);
    EXPECT_EQ(movement->slowFactor(), 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float power;
        float seconds;
        float factor; // right after the call
    } cases[] = {
        {nan, 1.0f, 1.0f},   {0.5f, nan, 1.0f},  {0.5f, 0.0f, 1.0f},
        {0.5f, -1.0f, 1.0f}, {2.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        PlayerMovement* fresh = Runner({0.0f, 0.0f, 0.0f});
        fresh->Slow(c.power, c.seconds);
        EXPECT_EQ(fresh->slowFactor(), c.factor) << c.power << " for " << c.seconds << " s";
        engine::DestroyImmediate(fresh->gameObject());
    }
}

// The boss's flight, one tick at a time: a flyer (run speed 20) whose collider's bottom is `gap`
// over the road, asked to keep 30 m ahead of a target and 8 m over the road. The figure's pace is
// the flight's speed over the run speed, also when the forward speed is 0 or below.
TEST_F(PlayerMovementTest, TheBossFlightKeepsAheadAndAtItsHeightOverTheRoad) {
    constexpr int ROAD_LAYER = 8;
    engine::Layers::SetName(ROAD_LAYER, PlayerMovement::ROAD_LAYER);
    struct Case {
        const char* name;
        float gap;          // metres between the collider's bottom and the road
        float targetAhead;  // the target's z offset from the flyer, at its height
        bool roadAhead;     // a rise of road 3 m ahead of the collider's bottom
        glm::vec3 velocity; // expected
    } cases[] = {
        {"far target slows it", 8.9f, 50.0f, false, {0.0f, 0.0f, 15.0f}},
        {"near target: full speed", 8.9f, 10.0f, false, {0.0f, 0.0f, 20.0f}},
        {"whole metres at height", 8.4f, 10.0f, false, {0.0f, 0.0f, 20.0f}},
        {"too low climbs", 7.5f, 10.0f, false, {0.0f, 10.0f, 20.0f}},
        {"too high sinks", 9.2f, 10.0f, false, {0.0f, -10.0f, 20.0f}},
        {"rising road stops it to climb", 8.9f, 10.0f, true, {0.0f, 10.0f, 0.0f}},
        {"very far target: backwards", 8.9f, 250.0f, false, {0.0f, 0.0f, -5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* floor = world.CreateObject("Road");
        floor->SetLayer(ROAD_LAYER);
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 40.0f});
        engine::GameObject* rise = nullptr;
        if (c.roadAhead) {
            rise = world.CreateObject("Rise");
            rise->SetLayer(ROAD_LAYER);
            rise->transform().SetPosition({0.0f, c.gap, 3.5f});
            rise->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 4.0f, 1.0f});
        }
        PlayerMovement* flyer = Runner({0.0f, c.gap, 0.0f});
        auto* body = flyer->GetComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        Steps(1);
        flyer->transform().SetPosition({0.0f, c.gap, 0.0f});
        Steps(1);

        flyer->FlyAway({0.0f, c.gap, c.targetAhead}, 30.0f, 8.0f);
        EXPECT_NEAR(body->velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(body->velocity().y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(body->velocity().z, c.velocity.z, 2e-3f);
        EXPECT_NEAR(figure->speed, glm::length(c.velocity) / 20.0f, 1e-3f);
        engine::DestroyImmediate(flyer->gameObject());
        engine::DestroyImmediate(floor);
        if (rise) {
            engine::DestroyImmediate(rise);
        }
    }
    engine::Layers::SetName(ROAD_LAYER, "");
}

} // namespace
} // namespace game
