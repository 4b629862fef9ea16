#include "UnitWorld.h"

#include "engine/physics/Rigidbody.h"
#include "game/units/BreakingIdleState.h"
#include "game/units/BreakingState.h"
#include "game/units/IDestructible.h"
#include "game/units/ModelController.h"

namespace game::testing {
namespace {

// A wall on the obstacle layer that the agent's breaking can break: it stands in the registry
// until it is broken, then lets the agent through.
class BreakableWall : public engine::Component, public IDestructible {
public:
    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override { return GetCenter(); }
    glm::vec3 GetForward() const override { return transform().forward(); }
    glm::vec3 GetCenter() const override { return GetCollider()->bounds().center; }
    engine::Collider* GetCollider() const override { return GetComponent<engine::Collider>(); }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return true; }
    void Destruct(const glm::vec3& point) override {
        ++broken;
        struck = point;
        GetCollider()->SetEnabled(false);
        TargetLocator::Of(world()).RemoveTarget(*this);
        _onDie.Invoke();
    }
    void OnEnable() override { TargetLocator::Of(world()).AddTarget(*this); }

    int broken = 0;
    glm::vec3 struck{0.0f};

private:
    engine::Event<> _onDie;
};

// The agent at the origin facing +Z, standing unless a test lets it run; the fight's sounds.
class MeleeStatesTest : public UnitWorld {
protected:
    MeleeStatesTest() {
        Road();
        sounds = &Sounds();
        agent = Agent();
        agent->LoadStates({StateType::Shoot, StateType::Defence, StateType::Breaking});
        SetFields(*agent->movement(), {{"speed", 0.0f}});
    }

    Unit* agent = nullptr;
    AudioManager* sounds = nullptr;
};

// The agent's blow takes an enemy's hit points in whole numbers, read at the hit moment; an
// enemy behind its shield by then is left alone, in silence.
TEST_F(MeleeStatesTest, TheAgentsBlowTakesWholeHitPointsAndSparesAShieldedEnemy) {
    struct Case {
        const char* name;
        bool shielded;
        float hpAfter;
        bool heard;
    } cases[] = {{"2.7 hit points", false, 0.7f, true}, {"behind its shield", true, 5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRecords({{"@unit_player", 10.0f}, {"@unit_rifleman", 2.7f}, {"@unit_shield", 5.0f}});
        Unit* enemy = c.shielded ? ShieldBearer({0.0f, 0.0f, 3.0f}) : Rifleman({0.0f, 0.0f, 3.0f});
        Steps(1);
        if (c.shielded) {
            enemy->ChangeState(enemy->states()[1]);
        }
        agent->ChangeState(agent->states()[2]);
        RunFor(1.0);
        EXPECT_TRUE(enemy->IsAlive());
        EXPECT_NEAR(enemy->health()->amount(), c.hpAfter, 1e-5f);
        EXPECT_EQ(sounds->IsPlaying("SwordHit"), c.heard);
        engine::DestroyImmediate(enemy->gameObject());
        agent->ChangeState(agent->states()[0]);
        sounds->Stop("SwordHit");
    }
}

// The agent stops its probe's length (2 m) before a wall's face, and breaks what lies within its
// reach of its feet, measured to the wall's centre: the reach must go past the stop, as the
// game's breaking does, or the agent stands before the wall for ever.
TEST_F(MeleeStatesTest, TheAgentBreaksTheWallItStopsBeforeAndRunsOn) {
    struct Case {
        const char* name;
        std::shared_ptr<State> breaking;
        bool broken;
    } cases[] = {
        {"a reach of 2 m", std::make_shared<BreakingState>(), false},
        {"the game's reach", nullptr, true},
    };
    SetFields(*cases[0].breaking, {{"distanceToBreak", 2.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent->transform().SetPosition(glm::vec3(0.0f));
        SetFields(*agent->movement(), {{"speed", 20.0f}});
        engine::GameObject* wall = Obstacle({0.0f, 1.25f, 10.5f}, {3.0f, 3.5f, 1.0f});
        auto* breakable = wall->AddComponent<BreakableWall>();
        std::shared_ptr<State> breaking = c.breaking ? c.breaking : agent->states()[2];
        Steps(1);
        agent->ChangeState(breaking);
        RunFor(1.5);
        EXPECT_EQ(breakable->broken, c.broken ? 1 : 0);
        if (c.broken) {
            EXPECT_NEAR(breakable->struck.z, 10.0f, 0.05f); // on the wall's face
            EXPECT_GT(agent->GetPosition().z, 12.0f);
        } else {
            EXPECT_NEAR(agent->GetPosition().z, 8.0f, 0.5f);
            EXPECT_NEAR(agent->GetComponent<engine::Rigidbody>()->velocity().z, 0.0f, 1e-4f);
        }
        agent->ChangeState(agent->states()[0]);
        engine::DestroyImmediate(wall);
    }
}

// A brute's swing: half the target's maximum as a breaking hit (a raised defence halves it
// again), one per entry into the state, and another after it has left the state and come back.
TEST_F(MeleeStatesTest, ABruteSwingsOncePerEntryForHalfTheMaximum) {
    struct Case {
        const char* name;
        bool defending;
        float afterOne;
    } cases[] = {{"open", false, 5.0f}, {"defending", true, 7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* target = Agent({4.0f * float(&c - cases), 0.0f, 0.0f});
        target->LoadStates({StateType::Shoot, StateType::Defence});
        SetFields(*target->movement(), {{"speed", 0.0f}});
        Unit* brute = Brute(target->GetPosition() + glm::vec3(0.0f, 0.0f, 2.0f));
        Steps(1);
        if (c.defending) {
            target->ChangeState(target->states()[1]);
        }
        brute->ChangeState(brute->states()[0]);
        RunFor(1.0);
        EXPECT_FLOAT_EQ(target->health()->amount(), c.afterOne);
        EXPECT_TRUE(sounds->IsPlaying("SwordHit"));
        RunFor(1.0);
        EXPECT_FLOAT_EQ(target->health()->amount(), c.afterOne);

        brute->ChangeState(brute->states()[1]);
        brute->ChangeState(brute->states()[0]);
        RunFor(1.0);
        EXPECT_FLOAT_EQ(target->health()->amount(), 10.0f - 2.0f * (10.0f - c.afterOne));
        engine::DestroyImmediate(brute->gameObject());
        engine::DestroyImmediate(target->gameObject());
    }
}

// The agent beside the brute, its feet within reach but its body (shrunk to a small box at its
// chest, held in place) out of the swing's ray: the swing of this entry is spent on the miss,
// so even an agent then standing right in front of the brute is not struck until it re-enters.
TEST_F(MeleeStatesTest, ABruteSwingIsSpentOnAMiss) {
    auto* body = agent->GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    SetFields(*agent->GetComponent<engine::BoxCollider>(), {{"size", {0.2f, 0.2f, 0.2f}}});
    Unit* brute = Brute({2.4f, 0.0f, 0.0f});
    Steps(1);
    brute->ChangeState(brute->states()[0]);
    RunFor(0.5);
    auto& swing = dynamic_cast<BreakingIdleState&>(brute->currentState());
    EXPECT_FALSE(swing.canUpdate());
    EXPECT_FALSE(brute->modelController()->isMeleeAttacking());

    agent->transform().SetPosition({2.4f, 0.0f, -1.5f});
    RunFor(1.0);
    EXPECT_FLOAT_EQ(agent->health()->amount(), 10.0f);
    EXPECT_FALSE(sounds->IsPlaying("SwordHit"));

    brute->ChangeState(brute->states()[1]);
    brute->ChangeState(brute->states()[0]);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(agent->health()->amount(), 5.0f);
}

} // namespace
} // namespace game::testing
