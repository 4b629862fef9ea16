#include "tests/game/ui/screens/PlayWindowsWorld.h"

#include "engine/input/KeyCode.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/screens/InputCreator.h"
#include "game/ui/screens/InputManager.h"
#include "game/ui/screens/InputVisualizer.h"

#include <vector>

namespace game::testing {
namespace {

// The game's tap layer ("Windows/Taps") over the play windows.
class InputVisualizerTest : public PlayWindowsWorld {
protected:
    InputVisualizerTest() {
        taps = engine::Assets::Instantiate("Windows/Taps");
        visualizer = taps->GetComponent<InputVisualizer>();
        Steps(1); // started: listening
    }
    std::vector<engine::GameObject*> Marks() const {
        std::vector<engine::GameObject*> marks;
        const engine::Transform& canvas = visualizer->canvas()->transform();
        for (std::size_t i = 0; i < canvas.childCount(); ++i) {
            engine::GameObject& mark = canvas.GetChild(i)->gameObject();
            if (!mark.isMarkedForDestroy()) {
                marks.push_back(&mark);
            }
        }
        return marks;
    }
    static float Alpha(const engine::GameObject& mark) {
        return mark.GetComponent<engine::CanvasGroup>()->alpha();
    }
    static float Scale(const engine::GameObject& mark) { return mark.transform().localScale().x; }

    engine::GameObject* taps = nullptr;
    InputVisualizer* visualizer = nullptr;
};

// A touch puts a mark where it landed, which grows from nothing while it fades from the full
// alpha and is gone after the show time; it takes no pointer. A finger kept down makes no more
// marks; the next touch makes the next.
TEST_F(InputVisualizerTest, ATouchLeavesAMarkThatGrowsFadesAndGoes) {
    const glm::vec2 at{200.0f, 300.0f};
    PressAt(at);
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(Centre(*marks[0]).x, at.x, 1.0f);
    EXPECT_NEAR(Centre(*marks[0]).y, at.y, 1.0f);
    EXPECT_FALSE(marks[0]->GetComponent<engine::CanvasGroup>()->blocksRaycasts());
    EXPECT_LT(Scale(*marks[0]), 0.05f);
    EXPECT_GT(Alpha(*marks[0]), 0.95f);
    RunFor(0.5);
    EXPECT_NEAR(Scale(*marks[0]), 0.5f, 0.05f);
    EXPECT_NEAR(Alpha(*marks[0]), 0.5f, 0.05f);
    RunFor(0.6);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(visualizer->shownMarks(), 1) << "the finger stayed down: one touch";

    ReleaseAt(at);
    Tap({100.0f, 100.0f});
    EXPECT_EQ(visualizer->shownMarks(), 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The space bar (the "Jump" button) is a touch too; a touch while it is held is the same hold.
// Each touch makes tapSpritesCount marks, tapSpritesSpawnRate seconds apart.
TEST_F(InputVisualizerTest, KeysStartAHoldAndATouchCanMakeSeveralMarks) {
    InputManager* module = InputCreator::instance()->GetInputModule();
    std::vector<glm::vec2> starts;
    int ends = 0;
    module->OnHoldStart.Add(this, [&starts](glm::vec2 at) { starts.push_back(at); });
    module->OnHoldEnd.Add(this, [&ends](glm::vec2) { ++ends; });
    engine::Input::Enqueue(engine::InputEvent::KeyDown(engine::KeyCode::Space));
    Steps(1);
    PressAt({50.0f, 50.0f});
    EXPECT_EQ(starts.size(), 1u);
    ReleaseAt({50.0f, 50.0f});
    EXPECT_EQ(ends, 1) << "the pointer's release ends the hold";
    engine::Input::Enqueue(engine::InputEvent::KeyUp(engine::KeyCode::Space));
    Steps(1);
    EXPECT_EQ(ends, 1);
    RunFor(1.1); // the space bar's mark is gone

    visualizer->tapSpritesCount = 3;
    visualizer->tapSpritesSpawnRate = 0.25f;
    Tap({300.0f, 400.0f});
    EXPECT_EQ(Marks().size(), 1u);
    RunFor(0.26);
    EXPECT_EQ(Marks().size(), 2u);
    RunFor(0.25);
    EXPECT_EQ(Marks().size(), 3u);
    EXPECT_EQ(visualizer->shownMarks(), 4);
}

// The first creator to wake is the instance, and its module is made once, on its own object.
TEST_F(InputVisualizerTest, TheFirstCreatorIsTheInstanceWithOneModule) {
    InputCreator* first = taps->GetComponent<InputCreator>();
    EXPECT_EQ(InputCreator::instance(), first);
    engine::GameObject* other = world.CreateObject("Other");
    other->AddComponent<InputCreator>();
    EXPECT_EQ(InputCreator::instance(), first);
    InputManager* module = first->GetInputModule();
    EXPECT_EQ(first->GetInputModule(), module);
    EXPECT_EQ(taps->GetComponents<InputManager>().size(), 1u);
    engine::DestroyImmediate(taps);
    EXPECT_EQ(InputCreator::instance(), nullptr);
}

} // namespace
} // namespace game::testing
