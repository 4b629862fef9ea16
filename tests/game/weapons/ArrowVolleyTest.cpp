#include "tests/game/weapons/BreakablesWorld.h"

#include "engine/core/Time.h"
#include "game/units/Health.h"
#include "game/weapons/ArrowVolley.h"

namespace game::testing {
namespace {

using ArrowVolleyTest = BreakablesWorld;

// The agent stands where the volley's strike zone starts. The zone (5 m long) sweeps 8 m ahead in
// 1.6 s and leaves the agent after about 0.8 s: a hit at once and one 0.6 s later, none once the
// zone has passed, none after the volley is spent. A defending agent blocks every arrow.
TEST_F(ArrowVolleyTest, HurtsTheAgentEveryPauseWhileItIsInsideTheStrikeZoneOnly) {
    for (bool defending : {false, true}) {
        SCOPED_TRACE(defending ? "defending" : "in the open");
        auto* volley = PlaceWith<ArrowVolley>("Obstacles/ArrowVolley", {0.0f, 0.0f, 30.0f});
        RunFor(0.5);
        EXPECT_FALSE(volley->isActive()); // nobody to shoot at

        Unit* agent = Agent({0.0f, 0.0f, 31.0f});
        agent->health()->SetBlockDefaultDamage(defending);
        std::vector<double> hits;
        double entered = -1.0;
        double left = -1.0;
        volley->trigger()->OnEnterEvent.Add(
            this, [&entered](engine::Collider&) { entered = engine::Time::time(); });
        volley->trigger()->OnExitEvent.Add(
            this, [&left](engine::Collider&) { left = engine::Time::time(); });
        agent->health()->OnDamage.Add(this, [&](float) { hits.push_back(engine::Time::time()); });
        RunFor(3.0);
        EXPECT_TRUE(volley->isSpent());
        EXPECT_FALSE(volley->isAttacking());
        EXPECT_FALSE(volley->trigger()->gameObject().activeSelf());
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_NEAR(hits[0], entered, 1e-9); // at once
        EXPECT_NEAR(hits[1] - hits[0], 0.6, 1.0 / 60.0);
        EXPECT_LT(hits[1], left);
        EXPECT_FLOAT_EQ(agent->health()->amount(), defending ? 10.0f : 8.0f);
        engine::DestroyImmediate(volley->gameObject());
        engine::DestroyImmediate(agent->gameObject());
        Steps(1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A volley put together without the points of its sweep says so and stays harmless.
TEST_F(ArrowVolleyTest, AVolleyWithoutItsSweepSaysSoAndNeverFires) {
    engine::GameObject* volley = world.CreateObject("Volley");
    auto* arrows = volley->AddComponent<ArrowVolley>();
    Unit* agent = Agent({0.0f, 0.0f, 1.0f});
    RunFor(1.0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ArrowVolley on \"Volley\" has no movePoint"), std::string::npos)
        << errors[0];
    EXPECT_FALSE(arrows->isActive());
    EXPECT_FLOAT_EQ(agent->health()->amount(), 10.0f);
}

} // namespace
} // namespace game::testing
