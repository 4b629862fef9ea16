#include "tests/game/ui/screens/PlayWindowsWorld.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/CustomSlider.h"
#include "game/ui/screens/ShapeBurst.h"
#include "game/ui/screens/SliderControl.h"
#include "game/ui/screens/SliderControlWindow.h"
#include "game/ui/screens/SliderHandle.h"
#include "game/ui/screens/SliderItem.h"
#include "game/units/State.h"

#include <cmath>
#include <memory>
#include <vector>

namespace game::testing {
namespace {

class SliderControlWindowTest : public PlayWindowsWorld {
protected:
    // The window shown with the agent's behaviours, the agent wired to it as the session does,
    // and every report kept.
    SliderControl& Show(Unit& agent) {
        SliderControlWindow* window =
            windows->ShowWindow<SliderControlWindow>(agent.states(), &agent);
        EXPECT_NE(window, nullptr);
        window->OnButtonClick().Add(&agent, &Unit::ChangeState);
        window->OnButtonClick().Add(
            this, [this](const std::shared_ptr<State>& state) { reported.push_back(state.get()); });
        Steps(2); // laid out, the line measured
        EXPECT_NE(window->control(), nullptr);
        return *window->control();
    }
    glm::vec2 ItemCentre(const SliderControl& control, std::size_t index) {
        return Centre(control.items().at(index).item->gameObject());
    }
    float Value(const SliderControl& control) { return control.slider()->value(); }

    std::vector<const State*> reported;
};

// The value's ranges: the first item up to 0.5 (included), an inner item a half either side,
// the last from half below it; the first in index order wins on a shared end.
TEST_F(SliderControlWindowTest, EachValueFallsOnTheItemWhoseRangeHoldsItFirst) {
    struct Case {
        int count;
        float value;
        int item;
    };
    for (const Case c :
         {Case{2, 0.0f, 0}, Case{2, 0.5f, 0}, Case{2, 0.51f, 1}, Case{2, 1.0f, 1}, Case{3, 0.5f, 0},
          Case{3, 0.6f, 1}, Case{3, 1.5f, 1}, Case{3, 1.51f, 2}, Case{3, 2.0f, 2}, Case{1, 0.0f, 0},
          Case{2, -0.1f, -1}, Case{3, 2.1f, -1}, Case{0, 0.0f, -1}}) {
        EXPECT_EQ(SliderControl::ItemIndexAt(c.value, c.count), c.item)
            << c.value << " of " << c.count;
    }
}

// A press on an item reports its behaviour at once (on the press), with the poof and the glow;
// the agent's kind is shown active and the handle appears on it at once with its icon. Later
// choices glide the handle at 20 item spacings a second instead of snapping, and pressing the
// active item still reports it.
TEST_F(SliderControlWindowTest, APressChoosesAndTheHandleJumpsFirstThenGlides) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence, StateType::Breaking});
    SliderControl& control = Show(*agent);
    ASSERT_EQ(control.items().size(), 3u);
    EXPECT_EQ(control.circles(false).size(), 3u);
    EXPECT_EQ(control.circles(true).size(), 3u);
    EXPECT_EQ(control.activeIndex(), -1) << "nothing is active before the first choice";
    EXPECT_FALSE(control.handle()->IsShowing());
    EXPECT_FLOAT_EQ(control.slider()->maxValue(), 2.0f);
    // The line spans the first stop to the last; the slider is 217 wider.
    const auto circles = control.circles(false);
    const float span = std::abs(Centre(*circles.back()).x - Centre(*circles.front()).x);
    const float scale = span / control.line()->rect().width; // screen pixels per canvas unit
    ASSERT_GT(control.line()->rect().width, 100.0f);
    EXPECT_NEAR(control.slider()->GetComponent<engine::RectTransform>()->rect().width,
                control.line()->rect().width + 217.0f, 0.01f);
    EXPECT_GT(scale, 0.0f);

    PressAt(ItemCentre(control, 1));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], agent->states()[1].get());
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[1]));
    EXPECT_EQ(control.activeIndex(), 1);
    EXPECT_TRUE(control.poof()->isPlaying());
    EXPECT_TRUE(control.glow()->isPlaying());
    ReleaseAt(ItemCentre(control, 1));
    EXPECT_EQ(reported.size(), 1u) << "the release reports nothing";
    EXPECT_TRUE(control.handle()->IsShowing());
    EXPECT_FLOAT_EQ(Value(control), 1.0f) << "the first choice puts the handle there at once";
    EXPECT_EQ(control.handle()->image()->shape(), engine::ImageShape::Shield);

    PressAt(ItemCentre(control, 0)); // a frame of gliding in the frame of the press
    EXPECT_EQ(control.activeIndex(), 0);
    EXPECT_EQ(control.handle()->image()->shape(), engine::ImageShape::Crosshair);
    EXPECT_NEAR(Value(control), 1.0f - 20.0f / 60.0f, 1e-4f) << "it glides, it does not snap";
    ReleaseAt(ItemCentre(control, 0));
    EXPECT_NEAR(Value(control), 1.0f - 40.0f / 60.0f, 1e-4f);
    Steps(1);
    EXPECT_FLOAT_EQ(Value(control), 0.0f);

    Tap(ItemCentre(control, 0));
    EXPECT_EQ(reported.size(), 3u) << "the active item still reports";
    EXPECT_EQ(control.activeIndex(), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Dragging the handle chooses each behaviour as the value enters its range, once per entry;
// let go between two items, the handle glides to the active one.
TEST_F(SliderControlWindowTest, DraggingTheHandleChoosesWhatItCrosses) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence, StateType::Breaking});
    SliderControl& control = Show(*agent);
    Tap(ItemCentre(control, 0));
    reported.clear();
    Steps(1);
    const glm::vec2 from = Centre(control.handle()->gameObject());
    const float step = ItemCentre(control, 1).x - ItemCentre(control, 0).x;
    ASSERT_GT(step, 10.0f);

    PressAt(from);
    EXPECT_TRUE(control.handle()->HandleIsPressed);
    EXPECT_TRUE(reported.empty());
    // To just past item 1's start, on to item 2, then back to item 1.
    for (const float at : {0.3f, 0.7f, 0.9f, 1.6f, 1.2f}) {
        engine::Input::Enqueue(engine::InputEvent::PointerMove(0, from + glm::vec2(step * at, 0)));
        Steps(1);
    }
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], agent->states()[1].get());
    EXPECT_EQ(reported[1], agent->states()[2].get());
    EXPECT_EQ(reported[2], agent->states()[1].get());
    EXPECT_EQ(control.activeIndex(), 1);
    EXPECT_NEAR(Value(control), 1.2f, 0.05f) << "held, the handle stays under the finger";

    ReleaseAt(from + glm::vec2(step * 1.2f, 0));
    EXPECT_FALSE(control.handle()->HandleIsPressed);
    Steps(1);
    EXPECT_FLOAT_EQ(Value(control), 1.0f) << "let go, it glides back onto the active item";
    EXPECT_EQ(reported.size(), 3u);
}

// A behaviour without a state asset is a dimmed item that takes no press, and dragging over it
// chooses nothing; with two behaviours the range is [0, 1].
TEST_F(SliderControlWindowTest, AnItemWithoutAStateSendsNothing) {
    Unit* agent = ArmedAgent({StateType::Shoot});
    agent->SetStates({agent->states()[0], nullptr});
    SliderControl& control = Show(*agent);
    const auto items = control.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(control.slider()->maxValue(), 1.0f);
    EXPECT_FALSE(items[1].item->available());
    EXPECT_FALSE(items[1].kind.has_value());
    EXPECT_FALSE(items[1].item->button()->interactable());
    EXPECT_EQ(items[1].item->inactiveImage()->shape(), engine::ImageShape::Cross);
    Tap(ItemCentre(control, 1));
    EXPECT_TRUE(reported.empty());

    Tap(ItemCentre(control, 0));
    ASSERT_EQ(reported.size(), 1u);
    Steps(1);
    const glm::vec2 from = Centre(control.handle()->gameObject());
    PressAt(from);
    engine::Input::Enqueue(engine::InputEvent::PointerMove(0, {ItemCentre(control, 1).x, from.y}));
    Steps(1);
    ReleaseAt({ItemCentre(control, 1).x, from.y});
    Steps(1);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(control.activeIndex(), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Showing again rebuilds the items from the new list and drops the listeners of the earlier
// show; hiding stops following the agent and keeps the items.
TEST_F(SliderControlWindowTest, EachShowRebuildsTheItemsAndDropsEarlierListeners) {
    Unit* agent = ArmedAgent({StateType::Shoot, StateType::Defence});
    SliderControl& control = Show(*agent);
    Tap(ItemCentre(control, 1));
    auto* window = windows->GetWindow<SliderControlWindow>();
    int earlier = 0;
    window->OnButtonClick().Add(&earlier, [&earlier](const std::shared_ptr<State>&) { ++earlier; });

    agent->LoadStates({StateType::Defence, StateType::Breaking, StateType::Shoot});
    windows->ShowWindow<SliderControlWindow>(agent->states(), agent);
    window->OnButtonClick().Add(agent, &Unit::ChangeState);
    Steps(2);
    ASSERT_EQ(control.items().size(), 3u);
    EXPECT_EQ(control.items()[0].kind, StateType::Defence);
    EXPECT_EQ(control.circles(false).size(), 3u);
    Tap(ItemCentre(control, 2));
    EXPECT_EQ(earlier, 0);
    EXPECT_TRUE(engine::SameType(agent->currentState(), *agent->states()[2]));
    EXPECT_EQ(control.activeIndex(), 2);

    window->Hide();
    Steps(1);
    EXPECT_FALSE(agent->OnChangeState.HasListeners());
    EXPECT_EQ(control.items().size(), 3u);
}

} // namespace
} // namespace game::testing
