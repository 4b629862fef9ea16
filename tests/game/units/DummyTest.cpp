#include "UnitWorld.h"

#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "game/units/BaseWeapon.h"
#include "game/units/DamageInfo.h"
#include "game/units/Dummy.h"
#include "game/units/ILootChest.h"
#include "game/units/LevelDummy.h"
#include "game/units/TargetDummy.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace game::testing {
namespace {

// What the loot code's chest is asked to do.
class RecordingChest : public engine::Component, public ILootChest {
public:
    void Open(bool fast) override { opened.push_back(fast); }
    std::vector<bool> opened;
};

class DummyTest : public UnitWorld {
protected:
    DummyTest() { Road(); }

    // A dummy from the game's template at z, with a chest among its children.
    template <class D> D* Place(const std::string& path, float z, RecordingChest** chest) {
        engine::GameObject* holder = world.CreateObject("Holder");
        holder->SetActive(false);
        engine::GameObject* made = engine::Assets::Instantiate(
            path, holder, {0.0f, 0.0f, z}, engine::Mathf::Euler(0.0f, 180.0f, 0.0f));
        *chest = world.CreateObject("Chest", made)->AddComponent<RecordingChest>();
        holder->SetActive(true);
        D* dummy = made->GetComponent<D>();
        dummy->OnDie().Add(this, [this] { ++died; });
        return dummy;
    }
    bool FindsIt(const Unit& agent, const ITarget& target) const {
        const auto& found = agent.GetTargets();
        return found && std::find(found->begin(), found->end(), &target) != found->end();
    }

    int died = 0;
};

// The first hit, of any size, knocks a practice dummy down: it falls over, its chest opens after
// its delay, its glow goes out and it is no target any more; later hits change nothing.
TEST_F(DummyTest, APracticeDummyFallsToItsFirstHitWhateverItsSize) {
    RecordingChest* chest = nullptr;
    auto* dummy = Place<LevelDummy>("Dummies/LevelDummy", 10.0f, &chest);
    Unit* agent = Agent();
    Steps(2);
    EXPECT_TRUE(FindsIt(*agent, *dummy));

    dummy->TakeDamage(DamageInfo(agent, 0.0f, false));
    dummy->TakeDamage(DamageInfo(agent, 5.0f, false));
    RunFor(0.5);
    EXPECT_FALSE(dummy->isAlive());
    EXPECT_EQ(died, 1);
    EXPECT_EQ(chest->opened, std::vector<bool>{false});
    EXPECT_FALSE(registry().Contains(*dummy));
    EXPECT_FALSE(FindsIt(*agent, *dummy));
    EXPECT_FALSE(
        dummy->GetComponentInChildren<engine::ParticleSystem>(true)->gameObject().activeSelf());
    auto* figure =
        dummy->gameObject().Find(LevelDummy::FIGURE_CHILD)->GetComponent<engine::Animator>();
    EXPECT_TRUE(figure->IsCurrentState(0, "Fall"));
}

// A finish dummy of 3 hit points stands two hits of 1 and falls to the third, by either way in;
// it is never in the registry, and after its fall nothing hurts it.
TEST_F(DummyTest, AFinishDummyFallsWhenItsHitPointsRunOut) {
    RecordingChest* chest = nullptr;
    auto* dummy = Place<Dummy>("Dummies/Dummy", 10.0f, &chest);
    Steps(1);
    EXPECT_FALSE(registry().Contains(*dummy));
    dummy->Damage(1.0f);
    dummy->TakeDamage(DamageInfo(nullptr, 1.0f, false));
    EXPECT_TRUE(dummy->IsAlive());
    EXPECT_EQ(died, 0);
    dummy->Damage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(dummy->currentHealth(), 1.0f);
    EXPECT_FALSE(errors.empty());
    dummy->Damage(1.0f);
    dummy->Damage(1.0f);
    EXPECT_FALSE(dummy->IsAlive());
    EXPECT_FLOAT_EQ(dummy->currentHealth(), 0.0f);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(chest->opened, std::vector<bool>{false});
}

// A target post is aimed at like a dummy, without a side or sight test (an obstacle in between
// does not hide it), unless it says it is no target; switched off, every weapon aiming at it
// lets go.
TEST_F(DummyTest, ATargetPostIsAimedAtUntilItIsSwitchedOff) {
    Unit* agent = Agent();
    Obstacle({0.0f, 1.0f, 6.0f}, {4.0f, 3.0f, 0.5f});
    engine::GameObject* post =
        engine::Assets::Instantiate("Dummies/TargetDummy", nullptr, {0.0f, 0.0f, 10.0f},
                                    engine::Mathf::Euler(0.0f, 180.0f, 0.0f));
    auto* target = post->GetComponent<TargetDummy>();
    engine::GameObject* hidden =
        engine::Assets::Instantiate("Dummies/TargetDummy", nullptr, {2.0f, 0.0f, 10.0f},
                                    engine::Mathf::Euler(0.0f, 180.0f, 0.0f));
    SetFields(*hidden->GetComponent<TargetDummy>(), {{"canBeTarget", false}});
    Steps(2);
    EXPECT_TRUE(FindsIt(*agent, *target));
    EXPECT_FALSE(FindsIt(*agent, *hidden->GetComponent<TargetDummy>()));
    EXPECT_NEAR(target->GetCenter().y, 1.0f, 1e-4f);

    agent->weapon()->SetTarget(target);
    Unit* enemy = Rifleman({0.0f, 0.0f, 20.0f});
    Steps(1);
    enemy->weapon()->SetTarget(target);
    post->SetActive(false);
    EXPECT_EQ(agent->weapon()->target(), nullptr);
    EXPECT_EQ(enemy->weapon()->target(), nullptr);
    EXPECT_FALSE(registry().Contains(*target));
    Steps(1);
    EXPECT_FALSE(FindsIt(*agent, *target));
}

} // namespace
} // namespace game::testing
