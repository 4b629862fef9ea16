#include "UnitWorld.h"

#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/units/ExplosionState.h"
#include "game/units/ModelController.h"

namespace game::testing {
namespace {

// A bomber 1.5 m in front of the standing agent, with another enemy beside it and one well out
// of its blast (3 m).
class ExplosionStateTest : public UnitWorld {
protected:
    ExplosionStateTest() {
        Road();
        Arrange();
    }
    // The scene afresh: whatever stood before is taken away.
    void Arrange() {
        for (Unit* unit : {agent, bomber, neighbour, distant}) {
            if (unit) {
                engine::DestroyImmediate(unit->gameObject());
            }
        }
        agent = Agent();
        agent->LoadStates({StateType::Shoot, StateType::Defence});
        SetFields(*agent->movement(), {{"speed", 0.0f}});
        bomber = Bomber({0.0f, 0.0f, 1.5f});
        neighbour = Rifleman({1.5f, 0.0f, 2.5f});
        distant = Rifleman({0.0f, 0.0f, 8.0f});
        Steps(2);
    }
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& root : world.roots()) {
            count += root->name() == name ? 1 : 0;
        }
        return count;
    }
    void LightTheFuse() { bomber->ChangeState(bomber->states()[0]); }
    ExplosionState& fuse() { return dynamic_cast<ExplosionState&>(bomber->currentState()); }
    engine::Renderer& figure() {
        return *bomber->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    }

    Unit* agent = nullptr;
    Unit* bomber = nullptr;
    Unit* neighbour = nullptr;
    Unit* distant = nullptr;
};

// The blast takes every unit in reach its own maximum in whole hit points as a breaking hit: an
// agent of 10.6 keeps 0.6, defending it keeps half of the 10 besides, under the fever shield all
// of it; the bomber ends switched off.
TEST_F(ExplosionStateTest, TheBlastTakesEachUnitsMaximumAsABreakingHit) {
    SetRecords({{"@unit_player", 10.6f}, {"@unit_rifleman", 3.0f}, {"@unit_bomber", 2.0f}});
    struct Case {
        const char* name;
        enum { Open, Defending, FeverShield } agent;
        float hpAfter;
    } cases[] = {{"open", Case::Open, 0.6f},
                 {"defending", Case::Defending, 5.6f},
                 {"under the fever shield", Case::FeverShield, 10.6f}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Arrange();
        if (row.agent == Case::Defending) {
            agent->ChangeState(agent->states()[1]);
        } else if (row.agent == Case::FeverShield) {
            agent->health()->SetBlockAllDamage(true);
        }
        const int blasts = Count("Explosion");
        LightTheFuse();
        RunFor(0.2);
        EXPECT_TRUE(bomber->IsAlive());
        RunFor(0.3);
        EXPECT_NEAR(agent->health()->amount(), row.hpAfter, 1e-5f);
        EXPECT_FALSE(neighbour->IsAlive());
        EXPECT_FLOAT_EQ(distant->health()->amount(), 3.0f);
        EXPECT_FALSE(bomber->IsAlive());
        EXPECT_FALSE(bomber->gameObject().activeSelf());
        EXPECT_EQ(Count("Explosion"), blasts + 1);
    }
}

// While the fuse burns the whole figure shows red exactly when round(t / period) is odd, and
// it lies in its own colours once it has blown up.
TEST_F(ExplosionStateTest, TheFigureBlinksRedUntilTheBlast) {
    const std::vector<std::shared_ptr<engine::Material>> own = figure().sharedMaterials();
    LightTheFuse();
    int red = 0;
    int plain = 0;
    for (int frame = 0; frame < 15; ++frame) {
        Steps(1);
        const bool alarm = fuse().AlarmShown(fuse().currentTimeInState());
        const engine::Color shown = figure().sharedMaterials()[0]->color();
        EXPECT_EQ(shown == engine::Color(1.0f, 0.0f, 0.0f, 1.0f), alarm) << "frame " << frame;
        EXPECT_EQ(figure().sharedMaterials().size(), own.size());
        (alarm ? red : plain) += 1;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(plain, 0);
    RunFor(0.3);
    ASSERT_FALSE(bomber->IsAlive());
    EXPECT_EQ(figure().sharedMaterials(), own);
}

// Before the end the fraction timeForExplosion / t is over 1 and clamps, so the blink keeps the
// shorter period from the start; past the end the period moves toward the longer one. A period
// of 0 is kept above 0, so the count of blinks stays a number.
TEST_F(ExplosionStateTest, TheBlinkPeriodIsTheShortOneUntilTheEndAndNeverZero) {
    ExplosionState blink;
    SetFields(blink,
              {{"timeForExplosion", 1.0f}, {"minTimeForTick", 0.5f}, {"maxTimeForTick", 0.05f}});
    EXPECT_FLOAT_EQ(blink.BlinkPeriod(0.02f), 0.05f);
    EXPECT_FLOAT_EQ(blink.BlinkPeriod(0.98f), 0.05f);
    EXPECT_FLOAT_EQ(blink.BlinkPeriod(2.0f), 0.275f);
    const struct {
        float time;
        bool red;
    } shown[] = {{0.02f, false}, {0.04f, true}, {0.06f, true},
                 {0.08f, false}, {0.1f, false}, {0.14f, true}};
    for (const auto& s : shown) {
        EXPECT_EQ(blink.AlarmShown(s.time), s.red) << s.time;
    }

    ExplosionState noPeriod;
    SetFields(noPeriod, {{"minTimeForTick", 0.0f}, {"maxTimeForTick", 0.0f}});
    EXPECT_GT(noPeriod.BlinkPeriod(0.5f), 0.0f);
    EXPECT_FALSE(noPeriod.AlarmShown(0.02f)); // 20 ticks of the shortest period: even

    auto asset = std::make_shared<ExplosionState>();
    SetFields(*asset, {{"minTimeForTick", 0.0f}, {"maxTimeForTick", 0.0f}});
    bomber->SetStates({asset});
    bomber->ChangeState(asset);
    RunFor(1.2);
    EXPECT_FALSE(bomber->IsAlive());
    EXPECT_FALSE(neighbour->IsAlive());
}

} // namespace
} // namespace game::testing
