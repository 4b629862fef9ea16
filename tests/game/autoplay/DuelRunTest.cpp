#include "tests/game/autoplay/DuelWorld.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "game/autoplay/ControlsPlayer.h"
#include "game/ui/screens/ControlType.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/units/Health.h"
#include "game/units/ModelController.h"
#include "game/units/State.h"
#include "game/units/Unit.h"

#include "engine/physics/Rigidbody.h"

#include <sstream>

namespace game::testing {
namespace {

using DuelRunTest = DuelWorld;

// Where everyone ended: each unit's place, hit points and behaviour, and the bot's taps.
std::string Ending(engine::World& world) {
    std::ostringstream out;
    out.precision(9);
    for (Unit* unit : world.FindObjectsOfType<Unit>()) {
        const glm::vec3 p = unit->GetPosition();
        out << unit->name() << " " << p.x << " " << p.y << " " << p.z << " "
            << unit->health()->amount() << " " << engine::TypeNameOf(unit->currentState()) << "\n";
    }
    const Autoplay* bot = Autoplay::Find(world);
    out << "taps " << (bot ? bot->taps() : 0) << " frames " << engine::Time::frameCount();
    return out.str();
}

// The bot plays the duel through the buttons alone and wins it: the agent reaches the finish
// alive, having taken some hits and stopped some bullets with its shield, and every enemy lies
// on the road as a ragdoll.
TEST_F(DuelRunTest, TheBotWinsTheDuelThroughTheButtons) {
    Build(1);
    PlayOut();
    ASSERT_TRUE(director->finished());
    Unit* agent = director->agent();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->IsAlive());
    EXPECT_EQ(LinesWith("Agent reached the finish"), 1);
    EXPECT_EQ(LinesWith("enemies down: 4 of 4"), 1);
    EXPECT_GT(LinesWith("Agent hit: "), 0);
    EXPECT_GT(LinesWith("Shield stopped a bullet from \"Rifleman"), 0);
    EXPECT_GT(Autoplay::Find(*world)->taps(), 2);
    const std::vector<Unit*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 4u);
    world->Step(); // the last one's ragdoll starts at the end of its frame
    for (Unit* enemy : enemies) {
        EXPECT_FALSE(enemy->IsAlive()) << enemy->name();
        EXPECT_EQ(enemy->health()->amount(), 0.0f) << enemy->name();
        const auto bodies =
            enemy->modelController()->GetComponentsInChildren<engine::Rigidbody>(true);
        EXPECT_GT(bodies.size(), 10u) << enemy->name();
        for (const engine::Rigidbody* body : bodies) {
            EXPECT_FALSE(body->isKinematic()) << enemy->name() << " " << body->gameObject().name();
        }
    }
}

// Under the slider and the hold schemes the bot wins the duel too, through that scheme's window
// alone: it taps and slides the slider, and holds the screen for the shield.
TEST_F(DuelRunTest, TheBotWinsTheDuelUnderTheSliderAndTheHold) {
    struct Case {
        ControlType type;
        std::vector<const char*> touches; // what the bot's log shows it did
    };
    for (const Case& c :
         {Case{ControlType::Slider, {"Autoplay: tap ", "Autoplay: slide to "}},
          Case{ControlType::Hold, {"Autoplay: hold for Defence", "Autoplay: let go"}}}) {
        const std::string scheme(engine::EnumName(c.type));
        SCOPED_TRACE(scheme);
        Build(1);
        director->SetControlType(c.type);
        PlayOut();
        ASSERT_TRUE(director->finished());
        EXPECT_EQ(LinesWith("Duel: the " + scheme + " controls"), 1);
        EXPECT_TRUE(director->agent()->IsAlive());
        EXPECT_EQ(LinesWith("Agent reached the finish"), 1);
        EXPECT_EQ(LinesWith("enemies down: 4 of 4"), 1);
        EXPECT_GT(LinesWith("Shield stopped a bullet from \"Rifleman"), 0);
        for (const char* touch : c.touches) {
            EXPECT_GT(LinesWith(touch), 0) << touch;
        }
        EXPECT_TRUE(world->FindObjectsOfType<StateChangeWindow>().empty())
            << "the buttons were never shown";
    }
}

// The bot reads the scene in a fixed order and acts on frame numbers: two runs on one seed end
// alike, to the last digit.
TEST_F(DuelRunTest, OneSeedPlaysTheSameDuelTwice) {
    Build(7);
    PlayOut();
    const std::string first = Ending(*world);
    Build(7);
    PlayOut();
    EXPECT_EQ(Ending(*world), first);
}

// The riflemen's fire is deadly: an agent that only ever shoots (a bot that never raises the
// shield) falls before the finish.
TEST_F(DuelRunTest, AnAgentThatNeverDefendsFallsToTheRiflemen) {
    Build(1, false);
    BattleSense never;
    never.defendReach = -1.0f;
    world->AddSystem<Autoplay>().AddPlayer(std::make_unique<ControlsPlayer>(never));
    PlayOut();
    ASSERT_TRUE(director->finished());
    EXPECT_FALSE(director->agent()->IsAlive());
    EXPECT_EQ(LinesWith("Agent died"), 1);
    EXPECT_EQ(LinesWith("Agent reached the finish"), 0);
    EXPECT_EQ(LinesWith("Shield stopped"), 0);
}

// Nobody pressing anything: the agent stands at the start, out of every enemy's band, and the
// duel never ends by itself.
TEST_F(DuelRunTest, WithoutAPressTheAgentStandsAtTheStart) {
    Build(1, false);
    PlayOut(3.0);
    EXPECT_FALSE(director->finished());
    EXPECT_TRUE(director->agent()->IsAlive());
    EXPECT_NEAR(director->agent()->GetPosition().z, 0.0f, 0.01f);
    for (Unit* enemy : Enemies()) {
        EXPECT_TRUE(enemy->IsAlive());
    }
}

} // namespace
} // namespace game::testing
