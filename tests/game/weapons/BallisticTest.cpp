#include "tests/game/units/UnitWorld.h"

#include "game/units/BaseProjectile.h"
#include "game/units/DefenceIdleState.h"
#include "game/units/Fever.h"
#include "game/units/ModelController.h"
#include "game/weapons/BallisticProjecile.h"
#include "game/weapons/BallisticProjectileMovement.h"
#include "game/weapons/BallisticWeapon.h"
#include "game/weapons/OrdinaryProjectile.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game::testing {
namespace {

class BallisticTest : public UnitWorld {
protected:
    BallisticTest() { sounds = &Sounds(); }

    // A grenade from the game's template at `from`, its arc set toward `to`.
    BallisticProjecile* Grenade(const glm::vec3& from, const glm::vec3& to, float speed,
                                float flyHeight) {
        engine::GameObject* made = engine::Assets::Instantiate("Weapons/Grenade", nullptr, from,
                                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* grenade = made->GetComponent<BallisticProjecile>();
        BallisticBulletConfig config;
        config.Speed = speed;
        config.FlyHeight = flyHeight;
        grenade->SetConfig(config);
        grenade->SetTargetPosition(to);
        return grenade;
    }
    // The shooter's launcher, ready, firing one grenade at the target.
    BallisticProjecile* Lob(Unit& shooter, Unit& target) {
        auto* launcher = dynamic_cast<BallisticWeapon*>(shooter.weapon());
        EXPECT_NE(launcher, nullptr);
        launcher->SetTarget(&target);
        launcher->ResetDelay();
        EXPECT_EQ(launcher->Shoot(), ShootResult::Success);
        auto* grenade = dynamic_cast<BallisticProjecile*>(launcher->LastProjectile());
        grenade->OnDestroyed().Add(this, [this] { ++ended; });
        return grenade;
    }
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& root : world.roots()) {
            count += root->name() == name ? 1 : 0;
        }
        return count;
    }

    AudioManager* sounds = nullptr;
    int ended = 0; // grenades that ended by a hit
};

// Over open ground (no road to stop it): 10 m at 10 m/s takes 1 s; half-way it is at the top of
// the arc, half the fly height over the launch; past the landing point it keeps falling along
// the parabola.
TEST_F(BallisticTest, AGrenadeFliesTheArcToItsLandingPointAndFallsOnPastIt) {
    const glm::vec3 launch(0.0f, 1.0f, 0.0f);
    BallisticProjecile* grenade = Grenade(launch, {0.0f, 1.0f, 10.0f}, 10.0f, 4.0f);
    EXPECT_FLOAT_EQ(grenade->movement()->timeToTarget(), 1.0f);
    RunFor(0.5);
    const glm::vec3 top = grenade->transform().position();
    EXPECT_NEAR(top.z, 5.0f, 1e-3f);
    EXPECT_NEAR(top.y, 3.0f, 1e-3f);
    RunFor(0.5);
    const glm::vec3 landing = grenade->transform().position();
    EXPECT_NEAR(landing.z, 10.0f, 1e-3f);
    EXPECT_NEAR(landing.y, 1.0f, 1e-3f);
    RunFor(0.5);
    const glm::vec3 past = grenade->transform().position();
    EXPECT_GT(past.z, 10.0f);
    EXPECT_LT(past.y, -1.0f);
    EXPECT_LT(grenade->transform().forward().y, 0.0f); // nose down along its flight
}

// A landing point at the launch point, or a speed of 0, makes a flight of no time: the grenade
// rests there rather than flying off to positions of no number.
TEST_F(BallisticTest, AFlightOfNoTimeRestsAtItsLandingPoint) {
    const glm::vec3 at(0.0f, 2.0f, 0.0f);
    BallisticProjecile* still = Grenade(at, at, 10.0f, 4.0f);
    BallisticProjecile* slow =
        Grenade(at + glm::vec3(3.0f, 0.0f, 0.0f), at + glm::vec3(3.0f, 0.0f, 10.0f), 0.0f, 4.0f);
    RunFor(0.5);
    EXPECT_EQ(still->movement()->timeToTarget(), 0.0f);
    EXPECT_EQ(still->transform().position(), at);
    EXPECT_EQ(slow->transform().position(), at + glm::vec3(3.0f, 0.0f, 10.0f));
    EXPECT_FALSE(std::isnan(still->transform().rotation().w));
}

// The launcher lobs toward the top of the arc over a standing target's centre, where the grenade
// lands; each grenade carries its own copy of the launcher's configuration, and the blast it
// shows close by (the secondary shot) carries damage 0 on a copy of its own, so the launcher's
// later grenades keep their damage.
TEST_F(BallisticTest, TheLauncherLobsAtTheTargetAndEveryShotHasItsOwnConfiguration) {
    Road();
    Unit* agent = Agent();
    SetFields(*agent->movement(), {{"speed", 0.0f}});
    Unit* shotgunner = Shotgunner({0.0f, 0.0f, 20.0f});
    Steps(2);
    auto& launcher = dynamic_cast<BallisticWeapon&>(*shotgunner->weapon());
    const float damage = launcher.bulletConfig().Damage;
    ASSERT_GT(damage, 0.0f);

    BallisticProjecile* first = Lob(*shotgunner, *agent);
    EXPECT_TRUE(sounds->IsPlaying("GrenadeLaunch"));
    const glm::vec3 muzzle = launcher.BulletSpawnPosition();
    const glm::vec3 centre = agent->GetCenter();
    EXPECT_LT(glm::distance(first->movement()->targetPosition(), centre), 1e-4f);
    const glm::vec3 top =
        (muzzle + centre) * 0.5f + glm::vec3(0.0f, launcher.bulletConfig().FlyHeight, 0.0f);
    EXPECT_LT(glm::distance(launcher.GetDirectionForShootingInTarget(*agent),
                            glm::normalize(top - muzzle)),
              1e-5f);
    EXPECT_GT(first->GetForward().y, 0.3f);
    first->SetDamage(9.0f);
    EXPECT_FLOAT_EQ(launcher.bulletConfig().Damage, damage);

    launcher.ResetDelay();
    ASSERT_EQ(launcher.ShootSecondary(), ShootResult::Success);
    auto* blast = dynamic_cast<OrdinaryProjectile*>(launcher.LastProjectile());
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->config()->Damage, 0.0f);
    EXPECT_FLOAT_EQ(blast->config()->Speed, launcher.bulletConfig().Speed);
    EXPECT_LT(glm::distance(blast->GetForward(), glm::normalize(centre - muzzle)), 1e-4f);
    EXPECT_FLOAT_EQ(launcher.bulletConfig().Damage, damage);
    EXPECT_FLOAT_EQ(Lob(*shotgunner, *agent)->config().Damage, damage);
}

// What a grenade does at its first contact: a unit of the other side takes its damage in whole
// hit points with the blast's sound; one of the shooter's side is passed by; a raised shield
// turns it away (a defending agent blocks the 0 hit, which its fever counts once; an enemy
// behind its shield takes it and flashes); the road sets it off harmlessly.
TEST_F(BallisticTest, AGrenadeActsOnItsFirstContact) {
    Road();
    struct Case {
        const char* name;
        bool agentDefends;
        bool friendInTheWay;
        float agentHp;
        float fever;
        const char* sound;
        int ended;
    } cases[] = {
        {"open agent", false, false, 8.0f, 0.0f, "GrenadeExplosion", 1},
        {"past a friend to the agent", false, true, 8.0f, 0.0f, "GrenadeExplosion", 1},
        {"defending agent", true, false, 10.0f, 0.5f, "GrenadeRicochet", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended = 0;
        Unit* agent = Agent({10.0f * float(&c - cases), 0.0f, 0.0f});
        agent->LoadStates({StateType::Shoot, StateType::Defence});
        SetFields(*agent->movement(), {{"speed", 0.0f}});
        // On the grenade's way down, just before it reaches the agent.
        Unit* friendOfShooter = c.friendInTheWay
                                    ? Rifleman(agent->GetPosition() + glm::vec3(0.0f, 0.0f, 1.3f))
                                    : nullptr;
        Unit* shooter = Shotgunner(agent->GetPosition() + glm::vec3(0.0f, 0.0f, 12.0f));
        Steps(2);
        if (c.agentDefends) {
            agent->ChangeState(agent->states()[1]);
        }
        dynamic_cast<BallisticWeapon&>(*shooter->weapon()).bulletConfig().Damage = 2.9f;
        engine::Ref<BallisticProjecile> grenade = Lob(*shooter, *agent);
        RunFor(1.5);
        EXPECT_FLOAT_EQ(agent->health()->amount(), c.agentHp);
        EXPECT_FLOAT_EQ(agent->fever()->value(), c.fever);
        EXPECT_TRUE(sounds->IsPlaying(c.sound));
        EXPECT_EQ(ended, c.ended);
        if (friendOfShooter) {
            EXPECT_FLOAT_EQ(friendOfShooter->health()->amount(), 3.0f);
        }
        if (c.ended == 0) {
            EXPECT_FALSE(grenade); // the shield took it away
        }
        sounds->StopAll();
    }

    // An enemy behind its shield takes the 0 hit and flashes; the road takes a miss silently.
    Unit* agent = Agent({-12.0f, 0.0f, 0.0f});
    Unit* bearer = ShieldBearer({-12.0f, 0.0f, 12.0f});
    Steps(2);
    bearer->ChangeState(bearer->states()[1]);
    Steps(1);
    BallisticProjecile* atTheShield =
        Grenade(agent->GetPosition() + glm::vec3(0, 1, 2), bearer->GetCenter(), 16.0f, 2.0f);
    atTheShield->SetShootInfo(ShootInfo(agent));
    const int flashes = bearer->modelController()->hitCount();
    const int dust = Count("GrenadeBlast");
    BallisticProjecile* onTheRoad = Grenade(agent->GetPosition() + glm::vec3(3, 1, 0),
                                            agent->GetPosition() + glm::vec3(3, 0, 6), 16.0f, 2.0f);
    onTheRoad->SetShootInfo(ShootInfo(bearer));
    onTheRoad->OnDestroyed().Add(this, [this] { ++ended; });
    ended = 0;
    RunFor(0.7); // both have met what they flew at; the road's blast is still showing
    EXPECT_EQ(bearer->modelController()->hitCount(), flashes + 1);
    EXPECT_FLOAT_EQ(bearer->health()->amount(), 5.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_GE(Count("GrenadeBlast"), dust + 1);
    EXPECT_FALSE(sounds->IsPlaying("GrenadeExplosion"));
}

} // namespace
} // namespace game::testing
