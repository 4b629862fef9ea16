#include "UnitWorld.h"

#include "game/units/DamageInfo.h"
#include "game/units/Fever.h"
#include "game/units/IDestructible.h"

namespace game::testing {
namespace {

// A breakable wall standing in the registry.
class Wall : public engine::Component, public IDestructible {
public:
    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override { return transform().position(); }
    glm::vec3 GetForward() const override { return transform().forward(); }
    glm::vec3 GetCenter() const override { return transform().position(); }
    engine::Collider* GetCollider() const override { return nullptr; }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return true; }
    void Destruct(const glm::vec3&) override {}
    bool IsWall() const override { return true; }

private:
    engine::Event<> _onDie;
};

// The agent's fever as the game's agent template sets it: a meter of 10, 2 a kill, 2 drained a
// second while it works, blinking in 4 steps over the last 2 s.
class FeverTest : public UnitWorld {
protected:
    FeverTest() {
        Road();
        agent = Agent();
        for (int i = 0; i < 6; ++i) {
            enemies.push_back(Rifleman({2.0f * float(i) - 5.0f, 0.0f, 20.0f}));
        }
        Steps(1);
        fever = agent->fever();
    }
    void Kill(int count) {
        for (int i = 0; i < count; ++i) {
            enemies[std::size_t(killed++)]->health()->Kill();
        }
    }
    bool ShieldShown() const { return agent->gameObject().Find("FeverShield")->activeSelf(); }

    Unit* agent = nullptr;
    Fever* fever = nullptr;
    std::vector<Unit*> enemies;
    int killed = 0;
};

TEST_F(FeverTest, KillsFillTheMeterAndAHitThatGetsThroughEmptiesIt) {
    ASSERT_NE(fever, nullptr);
    Kill(4);
    EXPECT_FLOAT_EQ(fever->value(), 8.0f);
    agent->TakeDamage(DamageInfo(nullptr, 1.0f, false));
    EXPECT_EQ(fever->value(), 0.0f);

    Kill(1);
    engine::GameObject* wall = world.CreateObject("Wall");
    registry().AddTarget(*wall->AddComponent<Wall>());
    registry().RemoveTarget(*wall->GetComponent<Wall>());
    EXPECT_FLOAT_EQ(fever->value(), 3.0f); // a wall is half a kill

    // What does not count: one of our own leaving, a dead enemy leaving again later, a blast
    // killing an enemy that its own kill then finishes.
    Agent({5.0f, 0.0f, 0.0f})->gameObject().SetActive(false);
    enemies[0]->gameObject().SetActive(false);
    enemies[1]->health()->Kill();
    EXPECT_FLOAT_EQ(fever->value(), 3.0f);
}

TEST_F(FeverTest, DefenceBlocksAddALittleButAHalvedBlowEmpties) {
    Kill(1);
    agent->health()->SetBlockDefaultDamage(true);
    agent->TakeDamage(DamageInfo(nullptr, 4.0f, false));
    EXPECT_FLOAT_EQ(fever->value(), 2.5f);
    agent->TakeDamage(DamageInfo(nullptr, 2.0f, true));
    EXPECT_FLOAT_EQ(agent->health()->amount(), 9.0f);
    EXPECT_EQ(fever->value(), 0.0f);
}

TEST_F(FeverTest, AFullMeterWorksForItsDrainAndBlinksToTheEnd) {
    Kill(5);
    EXPECT_FALSE(fever->isWorking());
    EXPECT_FALSE(ShieldShown());
    Steps(1);
    ASSERT_TRUE(fever->isWorking());
    EXPECT_TRUE(agent->health()->blockAllDamage());
    EXPECT_TRUE(ShieldShown());
    const double start = engine::Time::time();

    EXPECT_FALSE(agent->health()->ApplyDamage(DamageInfo(nullptr, 50.0f, true)));
    Kill(1); // scores nothing while it works
    std::vector<double> toggles;
    bool shown = ShieldShown();
    while (fever->isWorking() && engine::Time::time() - start < 10.0) {
        Steps(1);
        if (ShieldShown() != shown) {
            shown = ShieldShown();
            toggles.push_back(engine::Time::time() - start);
        }
    }
    const double lasted = engine::Time::time() - start;
    EXPECT_NEAR(lasted, 5.0, 0.05);
    EXPECT_FALSE(agent->health()->blockAllDamage());
    EXPECT_FALSE(ShieldShown());
    // Off at 1.75 s left, then on and off every 0.25 s; the end hides it.
    ASSERT_GE(toggles.size(), 7u);
    EXPECT_NEAR(toggles[0], 3.25, 0.04);
    for (std::size_t i = 1; i + 1 < toggles.size(); ++i) {
        EXPECT_NEAR(toggles[i] - toggles[i - 1], 0.25, 0.04) << i;
    }
    EXPECT_EQ(fever->value(), 0.0f);
}

// Settings that leave the drain or the closing steps without an end: the fever keeps working or
// blinking without any arithmetic fault.
TEST_F(FeverTest, SettingsWithoutAnEndCauseNoFault) {
    for (const nlohmann::json& settings :
         {nlohmann::json{{"fallScale", 0.0f}}, nlohmann::json{{"tickCount", 0}},
          nlohmann::json{{"tickCount", -3}}, nlohmann::json{{"remainingWorkTimeForTick", 1e30f}},
          // Steps counted beyond any integer.
          nlohmann::json{{"fallScale", 3.4e-38f},
                         {"remainingWorkTimeForTick", 3e38f},
                         {"tickCount", 2000000000}}}) {
        SetFields(*fever, settings);
        fever->Init(*agent);
        enemies.clear();
        killed = 0;
        for (int i = 0; i < 5; ++i) {
            enemies.push_back(Rifleman({0.0f, 0.0f, 25.0f + float(i)}));
        }
        Steps(1);
        Kill(5);
        RunFor(1.0);
        SetFields(*fever,
                  {{"fallScale", 2.0f}, {"tickCount", 4}, {"remainingWorkTimeForTick", 2.0f}});
        RunFor(6.0);
        EXPECT_FALSE(fever->isWorking()) << settings.dump();
    }
    EXPECT_EQ(world.hookErrorCount(), 0u);
}

TEST_F(FeverTest, AFeverThatIsGoneHearsNothing) {
    engine::DestroyImmediate(agent->gameObject());
    Kill(2);
    Agent({0.0f, 0.0f, 40.0f});
    Steps(1);
    EXPECT_EQ(world.hookErrorCount(), 0u);
}

} // namespace
} // namespace game::testing
