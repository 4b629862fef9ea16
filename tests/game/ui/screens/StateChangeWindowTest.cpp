#include "tests/game/ui/screens/PlayWindowsWorld.h"

#include "engine/platform/VibrationClient.h"
#include "engine/ui/Selectable.h"
#include "game/persistence/Settings.h"
#include "game/ui/screens/StateButton.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/units/DefenceState.h"
#include "game/units/ShootState.h"
#include "game/units/State.h"

#include <memory>
#include <vector>

namespace game::testing {
namespace {

class StateChangeWindowTest : public PlayWindowsWorld {
protected:
    // The window shown with the agent's behaviours, the agent wired to it as the session does,
    // and every report kept.
    StateChangeWindow& Show(Unit& agent) {
        StateChangeWindow* window = windows->ShowWindow<StateChangeWindow>(agent.states(), &agent);
        EXPECT_NE(window, nullptr);
        window->OnButtonClick().Add(&agent, &Unit::ChangeState);
        window->OnButtonClick().Add(
            this, [this](const std::shared_ptr<State>& state) { reported.push_back(state.get()); });
        Steps(1); // laid out
        return *window;
    }
    glm::vec2 ButtonCentre(const StateChangeWindow& window, std::size_t index) {
        return Centre(window.buttons().at(index).button->gameObject());
    }
    // The index of the button marked active, or -1.
    static int Marked(const StateChangeWindow& window) {
        int marked = -1;
        const auto buttons = window.buttons();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i].button->currentState()) {
                EXPECT_EQ(marked, -1) << "two buttons marked";
                marked = int(i);
            }
        }
        return marked;
    }

    std::vector<const State*> reported;
};

// Each press reports the pressed button's behaviour the moment the pointer goes down; the
// agent runs its own copy of it, and the button of that kind is the one marked. Pressing the
// marked one again still reports it (the agent keeps its running copy).
TEST_F(StateChangeWindowTest, APressReportsItsBehaviourAndTheAgentsKindIsMarked) {
    for (const std::vector<StateType>& order :
         {std::vector{StateType::Shoot, StateType::Defence},
          std::vector{StateType::Defence, StateType::Shoot, StateType::Breaking}}) {
        Unit* agent = ArmedAgent(order);
        StateChangeWindow& window = Show(*agent);
        ASSERT_EQ(window.buttons().size(), order.size());
        EXPECT_EQ(Marked(window), -1) << "nothing is marked before the first choice";
        for (const StateChangeWindow::ButtonInfo& info : window.buttons()) {
            const engine::ImageShape icon =
                info.kind == StateType::Shoot     ? engine::ImageShape::Crosshair
                : info.kind == StateType::Defence ? engine::ImageShape::Shield
                                                  : engine::ImageShape::Sword;
            EXPECT_EQ(info.button->iconImage()->shape(), icon);
        }
        struct Press {
            std::size_t button;
            int marked;
        };
        for (const Press press : {Press{1, 1}, Press{0, 0}, Press{0, 0}, Press{1, 1}}) {
            reported.clear();
            const glm::vec2 at = ButtonCentre(window, press.button);
            PressAt(at);
            ASSERT_EQ(reported.size(), 1u) << "reported on the press, before the release";
            EXPECT_EQ(reported[0], agent->states()[press.button].get());
            EXPECT_EQ(window.buttons()[press.button].kind, agent->states()[press.button]->type);
            EXPECT_NE(&agent->currentState(), reported[0]) << "the agent runs a copy";
            EXPECT_TRUE(engine::SameType(agent->currentState(), *reported[0]));
            EXPECT_EQ(Marked(window), press.marked);
            ReleaseAt(at);
            EXPECT_EQ(reported.size(), 1u) << "the release reports nothing";
        }
        windows->CloseWindow<StateChangeWindow>();
        engine::DestroyImmediate(agent->gameObject());
        Steps(1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A behaviour the level allows but has no state asset shows a dimmed button that takes no
// press: nothing is reported, so the agent is never sent an empty state.
TEST_F(StateChangeWindowTest, ABehaviourWithoutAStateIsAnUnavailableButtonThatSendsNothing) {
    // As Unit::LoadStates leaves a kind the game has no state asset for.
    Unit* agent = ArmedAgent({StateType::Shoot});
    agent->SetStates({agent->states()[0], nullptr});
    StateChangeWindow& window = Show(*agent);
    const auto buttons = window.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(buttons[0].button->available());
    EXPECT_FALSE(buttons[1].button->available());
    EXPECT_FALSE(buttons[1].kind.has_value());
    EXPECT_FALSE(buttons[1].button->button()->interactable());
    EXPECT_EQ(buttons[1].button->iconImage()->shape(), engine::ImageShape::Cross);
    Tap(ButtonCentre(window, 1));
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(Marked(window), -1);
    Tap(ButtonCentre(window, 0));
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(buttons[0].button->iconImage()->shape(), engine::ImageShape::Crosshair);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The short pop comes with every press while the player has vibration on, and never while it
// is off.
TEST_F(StateChangeWindowTest, APressPopsOnlyWhileVibrationIsOn) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence});
    StateChangeWindow& window = Show(*agent);
    const bool kept = Settings::VibrationIsActive;
    for (const bool on : {true, false}) {
        Settings::VibrationIsActive = on;
        engine::VibrationClient::ClearRequests();
        Tap(ButtonCentre(window, 1));
        Tap(ButtonCentre(window, 0));
        EXPECT_EQ(engine::VibrationClient::requests().size(), on ? 2u : 0u) << "vibration " << on;
    }
    Settings::VibrationIsActive = kept;
    engine::VibrationClient::ClearRequests();
}

// Showing again (the next level, another list) rebuilds the row from the new list and drops
// the listeners of the earlier show; hiding takes the buttons away and stops following the
// agent.
TEST_F(StateChangeWindowTest, EachShowRebuildsTheRowAndDropsEarlierListeners) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence});
    StateChangeWindow& window = Show(*agent);
    int earlier = 0;
    window.OnButtonClick().Add(&earlier, [&earlier](const std::shared_ptr<State>&) { ++earlier; });
    agent->LoadStates({StateType::Defence});
    windows->ShowWindow<StateChangeWindow>(agent->states(), agent);
    window.OnButtonClick().Add(agent, &Unit::ChangeState);
    Steps(1);
    ASSERT_EQ(window.buttons().size(), 1u);
    EXPECT_EQ(window.buttons()[0].kind, StateType::Defence);
    Tap(ButtonCentre(window, 0));
    EXPECT_EQ(earlier, 0);
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[0]));
    EXPECT_EQ(Marked(window), 0);

    window.Hide();
    Steps(1);
    EXPECT_TRUE(window.buttons().empty());
    EXPECT_FALSE(agent->OnChangeState.HasListeners());
    EXPECT_EQ(window.gameObject().Find("Buttons")->transform().childCount(), 0u);
}

// The active button grows to the designer's factor and shrinks back; turned round halfway, the
// other animation starts from the mirrored progress, so the size carries on from where it
// stood instead of jumping.
TEST_F(StateChangeWindowTest, AButtonTurnedRoundHalfwayCarriesOnFromItsSize) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence});
    StateChangeWindow& window = Show(*agent);
    StateButton& button = *window.buttons()[0].button;
    const float large = button.activeStateScaleFactor();
    ASSERT_GT(large, 1.0f);
    const auto scale = [&] { return button.transform().localScale().x; };

    button.SetState(true);
    EXPECT_TRUE(button.activeBorder()->activeSelf());
    EXPECT_FALSE(button.inactiveBorder()->activeSelf());
    Steps(60);
    EXPECT_FLOAT_EQ(scale(), large);
    EXPECT_FALSE(button.scaleInProgress());

    // From the state settled at !toward, the animation toward `toward` runs some frames and is
    // turned round.
    struct Turn {
        bool toward;
        int frames;
    };
    for (const Turn turn : {Turn{false, 3}, Turn{true, 2}, Turn{true, 5}, Turn{false, 1}}) {
        button.SetState(!turn.toward);
        Steps(60);
        button.SetState(turn.toward);
        Steps(turn.frames);
        const float before = scale();
        const float progress = button.currentProgress();
        ASSERT_GT(progress, 0.0f);
        ASSERT_LT(progress, 1.0f);
        button.SetState(!turn.toward);
        EXPECT_EQ(button.activeBorder()->activeSelf(), !turn.toward);
        EXPECT_FLOAT_EQ(button.currentProgress(), 1.0f - progress);
        EXPECT_NEAR(scale(), before, 1e-5f) << "the size jumped";
        button.SetState(!turn.toward); // the state shown already: nothing changes
        EXPECT_FLOAT_EQ(button.currentProgress(), 1.0f - progress);
        Steps(60);
        EXPECT_FLOAT_EQ(scale(), turn.toward ? 1.0f : large);
    }
}

} // namespace
} // namespace game::testing
