#include "tests/game/ui/screens/PlayWindowsWorld.h"

#include "engine/ui/Image.h"
#include "game/ui/screens/HoldControlWindow.h"
#include "game/ui/screens/ShapeBurst.h"
#include "game/units/State.h"

#include <memory>
#include <vector>

namespace game::testing {
namespace {

class HoldControlWindowTest : public PlayWindowsWorld {
protected:
    // The window shown with the agent's behaviours and the agent wired to it as the session
    // does; every report is kept. Nothing is reported within the frame of the show.
    HoldControlWindow& Show(Unit& agent) {
        HoldControlWindow* window = windows->ShowWindow<HoldControlWindow>(agent.states(), &agent);
        EXPECT_NE(window, nullptr);
        window->OnButtonClick().Add(&agent, &Unit::ChangeState);
        window->OnButtonClick().Add(
            this, [this](const std::shared_ptr<State>& state) { reported.push_back(state.get()); });
        EXPECT_TRUE(reported.empty());
        return *window;
    }
    // A point of the screen away from the pad: the whole screen is the button.
    static glm::vec2 Anywhere() { return {120.0f, 700.0f}; }

    std::vector<const State*> reported;
};

// One frame after the show the released behaviour is chosen by itself, so the agent sets off
// without a tap; holding anywhere chooses the held one and lights the pad, letting go returns.
// A release with no hold before it does nothing.
TEST_F(HoldControlWindowTest, HoldingChoosesTheSecondBehaviourAndLettingGoTheFirst) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence});
    HoldControlWindow& window = Show(*agent);
    EXPECT_EQ(window.icon()->shape(), engine::ImageShape::Shield) << "the held behaviour's icon";
    Steps(2);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], agent->states()[0].get());
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[0]));
    EXPECT_FALSE(window.activeImage()->activeSelf());

    ReleaseAt(Anywhere());
    EXPECT_EQ(reported.size(), 1u) << "a release without a hold";

    PressAt(Anywhere());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1], agent->states()[1].get());
    EXPECT_TRUE(window.isHold());
    EXPECT_TRUE(window.activeImage()->activeSelf());
    EXPECT_TRUE(window.poof()->isPlaying());
    EXPECT_TRUE(window.glow()->isPlaying());
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[1]));
    Steps(10);
    EXPECT_EQ(reported.size(), 2u) << "a hold reports once";

    ReleaseAt(Anywhere());
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[2], agent->states()[0].get());
    EXPECT_FALSE(window.isHold());
    EXPECT_FALSE(window.activeImage()->activeSelf());
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[0]));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// What each position gives for the level's list: the first and second behaviours the level
// allows; a level with one (or a second entry without a state asset) gives it to both, and a
// level with none gives nothing, so nothing is ever reported empty.
TEST_F(HoldControlWindowTest, EachPositionGivesABehaviourOfTheLevelsList) {
    struct Case {
        std::vector<StateType> kinds;
        bool secondMissing; // the second entry has no state asset
        std::optional<StateType> released;
        std::optional<StateType> held;
    };
    const std::vector<Case> cases = {
        {{StateType::Shoot, StateType::Defence}, false, StateType::Shoot, StateType::Defence},
        {{StateType::Defence, StateType::Breaking, StateType::Shoot},
         false,
         StateType::Defence,
         StateType::Breaking},
        {{StateType::Shoot}, false, StateType::Shoot, StateType::Shoot},
        {{StateType::Shoot, StateType::Defence}, true, StateType::Shoot, StateType::Shoot},
        {{}, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kinds.size() << " behaviours");
        Unit* agent = ArmedAgent(c.kinds);
        if (c.secondMissing) {
            agent->SetStates({agent->states()[0], nullptr});
        }
        reported.clear();
        HoldControlWindow& window = Show(*agent);
        Steps(2);
        PressAt(Anywhere());
        ReleaseAt(Anywhere());
        const auto kind = [](const std::shared_ptr<State>& state) {
            return state ? std::optional<StateType>(state->type) : std::nullopt;
        };
        EXPECT_EQ(kind(window.StateAt(0)), c.released);
        EXPECT_EQ(kind(window.StateAt(1)), c.held);
        if (!c.held) {
            EXPECT_TRUE(reported.empty());
            EXPECT_EQ(window.icon()->shape(), engine::ImageShape::Cross);
        } else {
            ASSERT_EQ(reported.size(), 3u) << "shown, held, released";
            EXPECT_EQ(reported[0]->type, *c.released);
            EXPECT_EQ(reported[1]->type, *c.held);
            EXPECT_EQ(reported[2]->type, *c.released);
        }
        windows->CloseWindow<HoldControlWindow>();
        engine::DestroyImmediate(agent->gameObject());
        Steps(1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Hidden while held, the window lets go (it would never hear the release); shown again it
// drops the listeners of the earlier show and chooses the released behaviour again.
TEST_F(HoldControlWindowTest, HidingLetsGoAndShowingAgainStartsAfresh) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence});
    HoldControlWindow& window = Show(*agent);
    Steps(2);
    PressAt(Anywhere());
    ASSERT_TRUE(window.isHold());
    window.Hide();
    Steps(1);
    EXPECT_FALSE(window.isHold());
    ReleaseAt(Anywhere());

    int earlier = 0;
    window.OnButtonClick().Add(&earlier, [&earlier](const std::shared_ptr<State>&) { ++earlier; });
    windows->ShowWindow<HoldControlWindow>(agent->states(), agent);
    window.OnButtonClick().Add(agent, &Unit::ChangeState);
    Steps(2);
    EXPECT_EQ(earlier, 0);
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[0]));
    PressAt(Anywhere());
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[1]));
}

} // namespace
} // namespace game::testing
