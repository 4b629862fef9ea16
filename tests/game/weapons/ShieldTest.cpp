#include "tests/game/units/UnitWorld.h"

#include "engine/particles/ParticleSystem.h"
#include "game/units/BaseProjectile.h"
#include "game/units/DefenceIdleState.h"
#include "game/units/DefenceShield.h"
#include "game/units/DefenceState.h"
#include "game/units/Fever.h"
#include "game/weapons/Weapon.h"

namespace game::testing {
namespace {

class ShieldTest : public UnitWorld {
protected:
    ShieldTest() { Road(); }

    BaseProjectile* Fire(Unit& shooter, const glm::vec3& direction) {
        BaseWeapon& gun = *shooter.weapon();
        gun.RemoveTarget();
        gun.transform().SetRotation(engine::Mathf::LookRotation(direction));
        gun.ResetDelay();
        gun.Shoot();
        BaseProjectile* shot = gun.LastProjectile();
        shot->OnDestroyed().Add(this, [this] { ++ended; });
        return shot;
    }
    int ended = 0;
};

TEST_F(ShieldTest, AShieldRemovesTheShotsOfBothSides) {
    Unit* agent = Agent();
    Unit* bearer = ShieldBearer({0.0f, 0.0f, 15.0f});
    Steps(1);
    bearer->ChangeState(bearer->states()[1]);
    DefenceShield* shield = dynamic_cast<DefenceIdleState&>(bearer->currentState()).shield();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->owner(), bearer);

    engine::Ref<BaseProjectile> first = Fire(*agent, {0.0f, 0.0f, 1.0f});
    RunFor(0.7);
    EXPECT_FALSE(first);
    EXPECT_EQ(ended, 1); // a straight shot ends on a shield as on anything it hits
    EXPECT_FLOAT_EQ(bearer->health()->amount(), 5.0f);
    engine::GameObject* spark = shield->gameObject().Find("ShieldSpark");
    ASSERT_NE(spark, nullptr);
    const std::uint64_t sparks = spark->GetComponent<engine::ParticleSystem>()->emittedCount();

    Fire(*agent, {0.0f, 0.0f, 1.0f});
    RunFor(0.7);
    EXPECT_EQ(shield->destroyedCount(), 2);
    EXPECT_EQ(shield->transform().childCount(), 2u); // its look and the one effect, played again
    EXPECT_GT(spark->GetComponent<engine::ParticleSystem>()->emittedCount(), sparks);

    // The agent behind its own shield, running into an enemy's shot: within one physics step
    // the shot crosses the shield and reaches the body, and the shield still takes it.
    agent->LoadStates({StateType::Shoot, StateType::Defence});
    agent->ChangeState(agent->states()[1]);
    Unit* rifleman = Rifleman({-1.0f, 0.0f, 10.0f});
    Steps(1);
    Fire(*rifleman, glm::normalize(agent->GetCenter() - rifleman->weapon()->BulletSpawnPosition()));
    RunFor(0.6);
    EXPECT_EQ(dynamic_cast<DefenceState&>(agent->currentState()).shield()->destroyedCount(), 1);
    EXPECT_FLOAT_EQ(agent->health()->amount(), 10.0f);
    EXPECT_EQ(agent->fever()->value(), 0.0f); // not even a blocked hit reached the body
    EXPECT_EQ(ended, 3);
}

} // namespace
} // namespace game::testing
