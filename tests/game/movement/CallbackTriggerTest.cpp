/*
 * Checks that each of the three switches of a trigger component lets through its own kind of event
 * and no other. For each switch combination, Zone builds a trigger volume from JSON fields and
 * Runner builds a moving body in the same world. The test then counts the callbacks while the
 * world steps. Listeners go on before the first step, and both objects are destroyed before the
 * next case.
 */
#include "game/movement/CallbackTrigger.h"

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// A body slides through a trigger volume; the trigger passes on what it sees as its switches
// allow.
class CallbackTriggerTest : public ::testing::Test {
protected:
    CallbackTriggerTest() { world.AddSystem<engine::PhysicsSystem>(); }

    CallbackTrigger* Zone(const nlohmann::json& switches) {
        engine::GameObject* zone = world.CreateObject("Zone");
        // Kept inactive until the collider and the switches are set, so the zone goes live fully
        // configured.
        zone->SetActive(false);
        zone->transform().SetPosition({0.0f, 0.0f, 5.0f});
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2.0f, 2.0f, 2.0f});
        auto* trigger = zone->AddComponent<CallbackTrigger>();
        engine::JsonFieldReader reader(switches, {"test", "", "fields"});
        reader.ReadRecord([trigger](engine::Reflector& r) { trigger->Reflect(r); });
        zone->SetActive(true);
        return trigger;
    }
    engine::GameObject* Runner() {
        engine::GameObject* runner = world.CreateObject("Runner");
        runner->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* body = runner->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({0.0f, 0.0f, 5.0f}); // through the zone in under two seconds
        return runner;
    }

    engine::World world;
};

// One case has every switch on and the others have one each, so a switch wired to the wrong event
// shows up as a wrong count.
TEST_F(CallbackTriggerTest, PassesOnTheEventsWhoseSwitchIsOn) {
    struct Case {
        bool enter, exit, stay;
    } cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        CallbackTrigger* trigger = Zone(
            {{"onEnterCallback", c.enter}, {"onExitCallback", c.exit}, {"onStayCallback", c.stay}});
        engine::GameObject* runner = Runner();
        int enters = 0, exits = 0, stays = 0;
        std::string who;
        trigger->OnEnterEvent.Add(this, [&](engine::Collider& other) {
            ++enters;
            who = other.gameObject().name();
        });
        trigger->OnExitEvent.Add(this, [&](engine::Collider&) { ++exits; });
        trigger->OnStayEvent.Add(this, [&](engine::Collider&) { ++stays; });
        // At 5 units a second the runner's box overlaps the zone from z 3.75 to 6.25, about half a
        // second; the loop must outlast the exit at 1.25 s.
        for (int frame = 0; frame < 150; ++frame) {
            world.Step();
        }
        EXPECT_EQ(enters, c.enter ? 1 : 0);
        EXPECT_EQ(who, c.enter ? "Runner" : "");
        EXPECT_EQ(exits, c.exit ? 1 : 0);
        if (c.stay) {
            EXPECT_GT(stays, 10); // every step inside the zone
        } else {
            EXPECT_EQ(stays, 0);
        }
        // The listeners hold references to this iteration's counters, so the trigger has to go
        // before they leave scope.
        engine::DestroyImmediate(trigger->gameObject());
        engine::DestroyImmediate(runner);
    }
}

} // namespace
} // namespace game
