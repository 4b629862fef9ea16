#include "tests/game/weapons/BreakablesWorld.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/units/BaseWeapon.h"
#include "game/units/Health.h"
#include "game/units/LevelDummy.h"
#include "game/weapons/DistanceExplosion.h"

namespace game::testing {
namespace {

class DistanceExplosionTest : public BreakablesWorld {
protected:
    DistanceExplosionTest() {
        SetRecords({{"@unit_player", 10.0f}, {"@unit_exploder", 2.0f, {2.0f, 4.0f}}});
    }
    Unit* Exploder(const glm::vec3& position) {
        return Spawn("Enemies/Exploder", position, 180.0f);
    }
    static bool ShowsRed(const Unit& exploder) {
        auto* figure = exploder.GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        return figure->sharedMaterials().front()->color() == engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    }
    // Teleports a unit along the track, body and all.
    static void MoveTo(Unit& unit, float z) {
        unit.transform().SetPosition({unit.GetPosition().x, 0.0f, z});
    }
};

// The exploder blinks red once its target is within the alarm distance, and blows up at the
// explosion distance: it dies, and the agent loses 5 hit points unless it defends or is under
// the fever's shield.
TEST_F(DistanceExplosionTest, BlinksNearTheTargetAndBlowsUpNextToIt) {
    struct Case {
        const char* agent;
        bool defending;
        bool feverShield;
        float hpAfter;
    } cases[] = {{"in the open", false, false, 5.0f},
                 {"defending", true, false, 10.0f},
                 {"under the fever's shield", false, true, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        Unit* agent = Agent({0.0f, 0.0f, 0.0f});
        Unit* exploder = Exploder({0.5f, 0.0f, 20.0f});
        auto* blast = exploder->GetComponent<DistanceExplosion>();
        Steps(2);
        agent->health()->SetBlockDefaultDamage(c.defending);
        agent->health()->SetBlockAllDamage(c.feverShield);
        exploder->weapon()->SetTarget(agent);
        Steps(2);
        EXPECT_FALSE(blast->isAlarmed()); // 20 m away

        MoveTo(*agent, 16.5f);
        bool red = false;
        bool plain = false;
        for (int frame = 0; frame < 30; ++frame) {
            Steps(1);
            (ShowsRed(*exploder) ? red : plain) = true;
        }
        EXPECT_TRUE(blast->isAlarmed());
        EXPECT_TRUE(red && plain); // blinking
        EXPECT_TRUE(exploder->IsAlive());

        MoveTo(*agent, 18.5f);
        Steps(1);
        EXPECT_FALSE(exploder->IsAlive());
        EXPECT_FLOAT_EQ(agent->health()->amount(), c.hpAfter);
        RunFor(0.5);
        EXPECT_FLOAT_EQ(agent->health()->amount(), c.hpAfter); // one blast
        EXPECT_FALSE(blast->isAlarmed());
        EXPECT_FALSE(ShowsRed(*exploder)); // the body keeps its own colours
        engine::DestroyImmediate(agent->gameObject());
        engine::DestroyImmediate(exploder->gameObject());
        Steps(1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DistanceExplosionTest, WithoutATargetItNeverBlows) {
    Unit* agent = Agent({0.0f, 0.0f, 0.0f});
    Unit* exploder = Exploder({0.5f, 0.0f, 1.5f});
    RunFor(1.0);
    EXPECT_TRUE(exploder->IsAlive());
    EXPECT_FALSE(exploder->GetComponent<DistanceExplosion>()->isAlarmed());
    EXPECT_FLOAT_EQ(agent->health()->amount(), 10.0f);
}

// The agent is looked up when the blast needs it: one put on the track after the exploder woke
// is hurt all the same, even when the exploder's weapon was aimed at something else.
TEST_F(DistanceExplosionTest, HurtsAnAgentThatCameAfterItWoke) {
    Unit* exploder = Exploder({0.5f, 0.0f, 20.0f});
    engine::GameObject* dummy = world.CreateObject("Dummy");
    dummy->transform().SetPosition({0.0f, 0.0f, 10.0f});
    dummy->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 2.0f, 0.8f});
    auto* decoy = dummy->AddComponent<LevelDummy>();
    RunFor(0.5);
    exploder->weapon()->SetTarget(decoy);
    RunFor(0.5);
    EXPECT_TRUE(exploder->IsAlive());

    Unit* agent = Agent({3.0f, 0.0f, 17.0f});
    Steps(2);
    dummy->transform().SetPosition({0.5f, 0.0f, 18.5f});
    Steps(2);
    EXPECT_FALSE(exploder->IsAlive());
    EXPECT_FLOAT_EQ(agent->health()->amount(), 5.0f);
    EXPECT_EQ(exploder->GetComponent<DistanceExplosion>()->player(), agent);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace game::testing
