#include "tests/game/ui/screens/PlayWindowsWorld.h"

#include "game/ui/screens/FeverWindow.h"
#include "game/units/Fever.h"
#include "game/units/Health.h"

namespace game::testing {
namespace {

using FeverWindowTest = PlayWindowsWorld;

// While the meter fills, the bar eases toward the fever's progress and the meter's view shakes
// about its place; once the fever works, the working view stands in its place and the bar is
// empty; when it has drained, the meter comes back.
TEST_F(FeverWindowTest, TheBarEasesTowardTheFeverAndTheWorkingViewTakesOver) {
    Unit* agent = Agent();
    Steps(1); // the agent's fever is set up before its first frame
    FeverWindow* window = windows->ShowWindow<FeverWindow>(agent);
    ASSERT_NE(window, nullptr);
    Fever& fever = *agent->fever();
    ASSERT_EQ(window->fever(), &fever);
    engine::Image& bar = *window->filler();
    const glm::vec3 place = window->enableView()->transform().localPosition();

    // Two kills of enemies: 4 of 10.
    Unit* first = Rifleman({0.0f, 0.0f, 60.0f});
    Unit* second = Rifleman({3.0f, 0.0f, 60.0f});
    Steps(1);
    first->health()->Kill();
    second->health()->Kill();
    ASSERT_FLOAT_EQ(fever.progress(), 0.4f);
    Steps(1);
    const float early = bar.fillAmount();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.4f) << "the bar eases, it does not jump";
    Steps(120);
    EXPECT_NEAR(bar.fillAmount(), 0.4f, 1e-3f);
    const glm::vec3 shaken = window->enableView()->transform().localPosition();
    EXPECT_GT(glm::length(shaken - place), 0.0f);
    EXPECT_LE(glm::length(shaken - place), 0.4f * 2.0f + 1e-4f) << "within progress x power";
    EXPECT_TRUE(window->enableView()->activeSelf());
    EXPECT_FALSE(window->disableView()->activeSelf());

    for (int i = 0; i < 3; ++i) {
        Rifleman({6.0f + 3.0f * float(i), 0.0f, 60.0f});
    }
    Steps(1);
    for (Unit* unit : world.FindObjectsOfType<Unit>()) {
        if (unit != agent && unit->IsAlive()) {
            unit->health()->Kill();
        }
    }
    Steps(2);
    ASSERT_TRUE(fever.isWorking());
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
    EXPECT_TRUE(window->disableView()->activeSelf());
    EXPECT_FALSE(window->enableView()->activeSelf());

    RunFor(6.0); // drained at 2 a second
    ASSERT_FALSE(fever.isWorking());
    EXPECT_TRUE(window->enableView()->activeSelf());
    EXPECT_FALSE(window->disableView()->activeSelf());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace game::testing
