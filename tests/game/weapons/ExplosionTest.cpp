#include "tests/game/weapons/BreakablesWorld.h"

#include "game/units/Health.h"
#include "game/weapons/ExplosiveBarrel.h"
#include "game/weapons/ExplotionBoxInRope.h"
#include "game/weapons/ExplotionBoxexWithRope.h"
#include "game/weapons/Trap.h"

namespace game::testing {
namespace {

class ExplosionTest : public BreakablesWorld {
protected:
    std::vector<ExplosiveBarrel*> Barrels(engine::GameObject& trap) {
        return trap.GetComponentsInChildren<ExplosiveBarrel>(true);
    }
};

// A barrel's blast kills every live unit of either side within its radius on the road's plane,
// whatever shields it: a defence, the fever's shield. It goes off once.
TEST_F(ExplosionTest, ABarrelKillsEveryUnitInItsRadiusThroughEveryBlock) {
    auto* barrel = PlaceWith<ExplosiveBarrel>("Obstacles/ExplosiveBarrel", {0.0f, 0.0f, 10.0f});
    ASSERT_FLOAT_EQ(barrel->explosionRadius(), 4.2f);
    Unit* shielded = Agent({-1.5f, 0.0f, 8.0f});
    Unit* bearer = ShieldBearer({0.0f, 0.0f, 13.0f});
    Steps(1);
    shielded->health()->SetBlockAllDamage(true);   // the fever's shield
    bearer->ChangeState(bearer->states()[1]);      // behind its own shield
    bearer->health()->SetBlockDefaultDamage(true); // and defending
    struct Case {
        const char* who;
        Unit* unit;
        bool dies;
    } cases[] = {
        {"the agent under the fever's shield", shielded, true},
        {"a defending shield-bearer behind its shield", bearer, true},
        {"a rifleman at the radius's edge", Rifleman({4.1f, 0.0f, 10.0f}), true},
        {"a rifleman high above it", Rifleman({0.0f, 6.0f, 10.5f}), true},
        {"a rifleman beyond the radius", Rifleman({0.0f, 0.0f, 14.5f}), false},
    };
    Steps(1);
    barrel->Explosion();
    for (const Case& c : cases) {
        EXPECT_EQ(c.unit->IsAlive(), !c.dies) << c.who;
    }
    EXPECT_TRUE(barrel->isExploded());
    EXPECT_FALSE(barrel->gameObject().activeSelf());

    Unit* late = Rifleman({0.0f, 0.0f, 10.5f});
    Steps(1);
    barrel->Explosion(); // a trap sprung after its barrel has gone off
    EXPECT_TRUE(late->IsAlive());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Either side springs a tripwire: every barrel of the trap goes off, and the agent near it dies
// even under the fever's shield. A sprung trap is spent.
TEST_F(ExplosionTest, AUnitOfEitherSideSpringsTheTrapOnce) {
    for (UnitCommand side : {UnitCommand::Enemy, UnitCommand::Player}) {
        SCOPED_TRACE(side == UnitCommand::Enemy ? "an enemy" : "the agent");
        engine::GameObject* trapObject = Place("Obstacles/BarrelTrap", {0.0f, 0.0f, 20.0f});
        auto* trap = trapObject->GetComponent<Trap>();
        Unit* bystander =
            side == UnitCommand::Enemy ? Agent({1.0f, 0.0f, 17.5f}) : Rifleman({1.0f, 0.0f, 22.5f});
        Steps(2);
        bystander->health()->SetBlockAllDamage(true);
        Unit* springer =
            side == UnitCommand::Enemy ? Rifleman({0.0f, 0.0f, 20.0f}) : Agent({0.0f, 0.0f, 20.0f});
        Steps(2);
        EXPECT_TRUE(trap->isDestructed());
        for (ExplosiveBarrel* barrel : Barrels(*trapObject)) {
            EXPECT_TRUE(barrel->isExploded());
        }
        EXPECT_FALSE(springer->IsAlive());
        EXPECT_FALSE(bystander->IsAlive());
        EXPECT_EQ(trapObject->Find("Wire")->GetComponent<engine::LineRenderer>()->positionCount(),
                  0u);

        Unit* next = Rifleman({0.0f, 0.0f, 20.0f});
        Steps(2);
        EXPECT_TRUE(next->IsAlive());
        for (engine::GameObject* gone :
             {trapObject, &springer->gameObject(), &bystander->gameObject(), &next->gameObject()}) {
            engine::DestroyImmediate(gone);
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Breaking the box the wire is tied to disarms the trap: the agent runs over the wire unharmed
// and the barrels stay where they are.
TEST_F(ExplosionTest, ACutWireLetsTheAgentPass) {
    engine::GameObject* trapObject = Place("Obstacles/BarrelTrap", {0.0f, 0.0f, 12.0f});
    Unit* agent = Agent();
    agent->gameObject().AddComponent<Runs>();
    auto* tieBox = trapObject->Find("TieBox")->GetComponent<ExplotionBoxexWithRope>();
    Steps(2);
    EXPECT_EQ(trapObject->Find("Wire")->GetComponent<engine::LineRenderer>()->positionCount(), 3u);
    tieBox->Destruct(tieBox->GetCenter());
    RunFor(1.5);
    EXPECT_GT(agent->GetPosition().z, 16.0f);
    EXPECT_TRUE(agent->IsAlive());
    for (ExplosiveBarrel* barrel : Barrels(*trapObject)) {
        EXPECT_FALSE(barrel->isExploded());
    }
    EXPECT_EQ(trapObject->Find("Wire")->GetComponent<engine::LineRenderer>()->positionCount(), 0u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The rope is cut: the barrel drops onto the enemy below it and blows there; an enemy a few
// metres off, beyond the hanging barrel's smaller radius, lives.
TEST_F(ExplosionTest, ABarrelCutFromItsRopeBlowsWhereItLands) {
    auto* rope = PlaceWith<ExplotionBoxInRope>("Obstacles/RopeBarrel", {0.0f, 0.0f, 20.0f});
    Unit* below = Rifleman({0.0f, 0.0f, 20.2f});
    Unit* aside = Rifleman({0.0f, 0.0f, 23.0f});
    RunFor(0.5);
    auto* barrel = rope->destructibleObject()->GetComponent<ExplosiveBarrel>();
    EXPECT_FALSE(barrel->isExploded()); // hanging still, nothing touches it
    rope->Destruct(rope->GetCenter());
    RunFor(1.0);
    EXPECT_TRUE(barrel->isExploded());
    EXPECT_FALSE(below->IsAlive());
    EXPECT_TRUE(aside->IsAlive());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace game::testing
