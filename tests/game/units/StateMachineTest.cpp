/*
 * Follows a unit from one behaviour state to another: what is copied, what is kept, what is
 * reported and what is cleaned up. Loaded states act as templates, and entering one of a new kind
 * makes a running copy, while entering the same kind again leaves the running copy in place. The
 * fixture loads shooting at index 0 and defence at index 1 and counts change reports, which the
 * tests compare with the number of requests. The last test reaches the states through a band index
 * instead of asking the unit directly.
 */
#include "UnitWorld.h"

#include "game/units/BehaviourController.h"
#include "game/units/DefenceShield.h"
#include "game/units/DefenceState.h"
#include "game/units/IdleState.h"
#include "game/units/ModelController.h"
#include "game/units/ShootIdleState.h"
#include "game/units/ShootState.h"
#include "game/units/StateNotFoundException.h"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace game::testing {
namespace {

class StateMachineTest : public UnitWorld {
protected:
    StateMachineTest() {
        Road();
        agent = Agent();
        agent->LoadStates({StateType::Shoot, StateType::Defence});
        // The handler is added before the first frame, so a change reported during start-up would
        // be counted too and upset the exact totals below.
        agent->OnChangeState.Add(this, [this] { ++changes; });
        Steps(1);
    }
    Unit* agent = nullptr;
    int changes = 0;
};

TEST_F(StateMachineTest, StartsInAnIdleStateThatWasNeverEntered) {
    EXPECT_NE(dynamic_cast<IdleState*>(&agent->currentState()), nullptr);
    EXPECT_EQ(agent->modelController()->activeWeapon(), -1); // nothing entered, nothing drawn
}

TEST_F(StateMachineTest, TheSameKindKeepsTheRunningCopyButIsStillReported) {
    const std::shared_ptr<State> shoot = agent->states()[0];
    agent->ChangeState(shoot);
    auto* running = dynamic_cast<ShootState*>(&agent->currentState());
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, shoot.get()); // the asset itself never runs
    // Switching this off marks the running copy: the flag shows later whether the same copy is
    // still there or a fresh one has taken its place.
    running->SetAutoFire(false);

    // Another asset of the same class counts as the same kind.
    agent->ChangeState(std::make_shared<ShootState>());
    EXPECT_EQ(&agent->currentState(), running);
    EXPECT_FALSE(running->autoFire());
    // Both requests count, the real entry and the one that kept the running copy. The two further
    // changes below make 4.
    EXPECT_EQ(changes, 2);

    // Another kind and back: a fresh copy, afresh.
    agent->ChangeState(agent->states()[1]);
    agent->ChangeState(shoot);
    auto* again = dynamic_cast<ShootState*>(&agent->currentState());
    ASSERT_NE(again, nullptr);
    // The fresh copy starts with automatic fire on, and so does the asset, which shows that the
    // change made to the earlier copy never reached the template.
    EXPECT_TRUE(again->autoFire());
    EXPECT_TRUE(dynamic_cast<ShootState*>(shoot.get())->autoFire());
    EXPECT_EQ(changes, 4);
}

TEST_F(StateMachineTest, EachDefenceEntryMakesItsOwnShieldAndLeavesTheOldOneOff) {
    agent->ChangeState(agent->states()[1]);
    // Blocking of default damage follows the state: on while defending, off as soon as another
    // state is entered.
    EXPECT_TRUE(agent->health()->blockDefaultDamage());
    DefenceShield* first = dynamic_cast<DefenceState&>(agent->currentState()).shield();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner(), agent);
    EXPECT_EQ(first->transform().parent(), &agent->transform());
    agent->ChangeState(agent->states()[1]); // same kind: the same shield stays up
    EXPECT_EQ(dynamic_cast<DefenceState&>(agent->currentState()).shield(), first);

    agent->ChangeState(agent->states()[0]);
    EXPECT_FALSE(agent->health()->blockDefaultDamage());
    // The old shield is switched off rather than destroyed at once, so the pointer can still be
    // read here and compared with the second shield.
    EXPECT_FALSE(first->gameObject().activeSelf());
    agent->ChangeState(agent->states()[1]);
    DefenceShield* second = dynamic_cast<DefenceState&>(agent->currentState()).shield();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->gameObject().activeInHierarchy());
    EXPECT_FALSE(first->gameObject().activeSelf());
}

// Content whose states folder holds the agent's shooting only, so that its breaking is missing.
TEST_F(StateMachineTest, AMissingStateIsNamedAndChangesNothing) {
    // The process id in the folder name keeps test processes running at the same time from
    // deleting each other's content.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("rushline-missing-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Data/States/Agent");
    std::filesystem::copy_file(
        std::filesystem::path(RUSHLINE_ASSETS_DIR) / "Data/States/Agent/Shoot.json",
        root / "Data/States/Agent/Shoot.json", std::filesystem::copy_options::overwrite_existing);
    // The asset root is shared by the whole process, so it is put back right after loading and
    // before any assertion that could leave the test early.
    engine::Assets::SetRoot(root);
    agent->LoadStates({StateType::Shoot, StateType::Breaking});
    engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
    std::filesystem::remove_all(root);
    // The new list replaces the fixture's one, and a state that is not found keeps its place as
    // null. Indices therefore still match the requested order: 0 is shooting, 1 is the missing
    // breaking.
    ASSERT_EQ(agent->states().size(), 2u);
    EXPECT_EQ(agent->states()[0]->assetPath(), "Data/States/Agent/Shoot");
    EXPECT_EQ(agent->states()[1], nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("no behaviour state of type Breaking under Data/States"),
              std::string::npos)
        << errors.back();

    agent->ChangeState(agent->states()[0]);
    // Caught by hand so that the message can be compared; the FAIL covers the case where nothing
    // is thrown.
    try {
        agent->ChangeState(agent->states()[1]);
        FAIL() << "no exception";
    } catch (const StateNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "State not found: none, asked of unit \"Player\"");
    }
    EXPECT_NE(dynamic_cast<ShootState*>(&agent->currentState()), nullptr);
    // Only the successful entry into shooting was reported. The failed request neither counted nor
    // disturbed the running state.
    EXPECT_EQ(changes, 1);
}

TEST_F(StateMachineTest, TheBandIndexPicksAnEnemysBehaviour) {
    Unit* enemy = ShieldBearer({0.0f, 0.0f, 20.0f});
    auto* controller = enemy->GetComponent<BehaviourController>();
    int enemyChanges = 0;
    enemy->OnChangeState.Add(this, [&enemyChanges] { ++enemyChanges; });
    Steps(1);
    // This enemy has two states, so -1 and 2 lie just outside the valid indices 0 and 1; they are
    // ignored without a report or an exception.
    for (int outside : {-1, 2}) {
        controller->SetStateIndex(outside);
    }
    EXPECT_NE(dynamic_cast<IdleState*>(&enemy->currentState()), nullptr);
    EXPECT_EQ(enemyChanges, 0);
    controller->SetStateIndex(1);
    EXPECT_EQ(enemy->currentState().type, StateType::Defence);
    controller->SetStateIndex(0);
    EXPECT_NE(dynamic_cast<ShootIdleState*>(&enemy->currentState()), nullptr);
    controller->SetStateIndex(0);
    // Three valid requests, 1, 0 and 0 again: the repeated index changes nothing but is still
    // reported, as with the agent.
    EXPECT_EQ(enemyChanges, 3);
}

} // namespace
} // namespace game::testing
