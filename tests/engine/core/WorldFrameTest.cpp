/*
 * Runs whole frames of a World and checks what scripts and systems see: the order of phases, the
 * fixed-step accumulator, time scaling, object and component lookups, and the engine's name
 * tables. The frame tests have systems, components and a routine write into one shared Journal,
 * then compare the drained entries with an exact list, so a moved, missing or extra call fails.
 * Time, Layers, Application and Manager::instance() are reached through static calls. The time and
 * singleton calls answer for the world that is alive at that moment, while layer names and
 * application settings belong to no world and are put back by the tests that change them.
 */
#include "tests/engine/core/HookRecorder.h"

#include "engine/core/Application.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// A system that writes each of its calls into the journal.
class PhaseSystem : public WorldSystem {
public:
    explicit PhaseSystem(Journal* journal) : _journal(journal) {}
    void OnFrameBegin() override { _journal->Add("system.OnFrameBegin"); }
    // Inside a fixed step Time::deltaTime() must read the step length, not the frame length. The
    // test below runs a 0.025 s frame, so a value of 0.025 here would mean the swap did not
    // happen.
    void OnFixedStep(float dt) override {
        _journal->Add("system.OnFixedStep");
        EXPECT_FLOAT_EQ(dt, 0.02f);
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    }
    void OnLateUpdate() override { _journal->Add("system.OnLateUpdate"); }
    void OnRender() override { _journal->Add("system.OnRender"); }
    void OnFrameEnd() override { _journal->Add("system.OnFrameEnd"); }
    void OnShutdown() override { _journal->Add("system.OnShutdown"); }

private:
    // Not owned. The journal has to outlive the world that holds this system, because OnShutdown
    // still writes to it.
    Journal* _journal;
};

// Resumes once after the physics step and would resume again in the following frame. The second
// entry must not show up in the test below, since the owning object is destroyed before that frame
// comes.
Routine AfterPhysics(Journal* journal) {
    co_await NextFixedStep{};
    journal->Add("routine.AfterFixedStep");
    co_await NextFrame{};
    journal->Add("routine.NextFrame");
}

TEST(WorldFrame, RunsThePhasesInOrder) {
    // Declared before the world on purpose: locals are destroyed in reverse order, so the journal
    // is still there while the world goes down.
    Journal journal;
    World world;
    world.AddSystem<PhaseSystem>(&journal);
    EXPECT_NE(world.GetSystem<PhaseSystem>(), nullptr);
    // With a 0.02 s step, 0.025 s pays for one step and leaves 0.005 s over, which is why
    // FixedUpdate is expected once.
    world.SetFrameTime(0.025); // one physics step in the first frame
    GameObject* object = world.CreateObject("A");
    Recorder* a = object->AddComponent<Recorder>(&journal, "a");
    a->StartRoutine(AfterPhysics(&journal));
    // Destruction requested in LateUpdate is deferred. OnDisable and OnDestroy are expected after
    // the system's OnRender but ahead of its OnFrameEnd, so the object is still there for
    // rendering.
    a->onLateUpdate = [](Recorder& self) { Destroy(&self.gameObject()); };
    // Take returns the entries and empties the journal. This drops whatever was written during
    // setup, so the next list covers a single frame.
    journal.Take();
    world.Step();
    EXPECT_THAT(journal.Take(),
                ElementsAre("system.OnFrameBegin", "a.Start", "a.FixedUpdate", "system.OnFixedStep",
                            "routine.AfterFixedStep", "a.Update", "a.LateUpdate",
                            "system.OnLateUpdate", "system.OnRender", "a.OnDisable", "a.OnDestroy",
                            "system.OnFrameEnd"));
    world.Shutdown();
    EXPECT_THAT(journal.Take(), ElementsAre("system.OnShutdown"));
    // A system can no longer be looked up once the world has shut down.
    EXPECT_EQ(world.GetSystem<PhaseSystem>(), nullptr);
}

struct ScaleCase {
    double timeScale;
    int fixedSteps; // in one second of frames at 1/60 s
};

class FixedSteps : public ::testing::TestWithParam<ScaleCase> {};

// Sixty default frames of 1/60 s make one unscaled second. The accumulator is fed scaled time, so
// the step count is the scale divided by 0.02: half speed gives 0.5 / 0.02 = 25 steps, and a scale
// of 0 gives none although frames go on being counted.
TEST_P(FixedSteps, AccumulatorFollowsScaledTime) {
    World world;
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Counter* counter = world.CreateObject("C")->AddComponent<Counter>();
    world.timeState().timeScale = GetParam().timeScale;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
    }
    EXPECT_EQ(counter->steps, GetParam().fixedSteps);
    // Scaled time ends at the scale itself because exactly one unscaled second has passed;
    // unscaled time must reach 1.0 whatever the scale.
    EXPECT_NEAR(Time::time(), GetParam().timeScale, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
    EXPECT_EQ(Time::frameCount(), 60u);
    EXPECT_NEAR(Time::deltaTime(), GetParam().timeScale / 60.0, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60.0, 1e-6);
}

// "TimeScale50Percent" for half speed.
INSTANTIATE_TEST_SUITE_P(WorldFrame, FixedSteps,
                         ::testing::Values(ScaleCase{1.0, 50}, ScaleCase{0.5, 25},
                                           ScaleCase{0.0, 0}, ScaleCase{2.0, 100}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the scale is written as a whole percentage. Rounding,
                             // rather than cutting, keeps a product that falls just under a whole
                             // number from losing one.
                             return "TimeScale" +
                                    std::to_string(std::lround(info.param.timeScale * 100.0)) +
                                    "Percent";
                         });

TEST(WorldFrame, TickCapsLongFramesAndIgnoresBackwardClocks) {
    World world;
    // A five second gap is cut to 0.1 s, which is 0.1 / 0.02 = 5 physics steps. Without the cap it
    // would ask for 250 steps in one frame.
    world.Tick(5.0);
    EXPECT_DOUBLE_EQ(world.timeState().deltaTime, 0.1);
    EXPECT_EQ(world.timeState().fixedStepCount, 5u);
    // A negative interval counts as zero, so time never runs backwards.
    world.Tick(-1.0);
    EXPECT_DOUBLE_EQ(world.timeState().deltaTime, 0.0);
    // Negative scales are clamped to 0, which pauses the game instead of reversing it.
    Time::SetTimeScale(-3.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Time::SetTimeScale(0.5f);
    // At half speed a 0.04 s tick moves the game by 0.02 s. Seen in unscaled time, one 0.02 s
    // physics step then spans 0.02 / 0.5 = 0.04 s.
    world.Tick(0.04);
    EXPECT_DOUBLE_EQ(world.timeState().deltaTime, 0.02);
    EXPECT_FLOAT_EQ(Time::fixedUnscaledDeltaTime(), 0.04f);
}

// Calls back into the world from a hook must not disturb the running frame. The nested Step is
// dropped, and Shutdown is only noted, so LateUpdate still runs before the quit and destroy hooks.
TEST(WorldFrame, FrameInsideAFrameAndShutdownInsideAFrameWait) {
    Journal journal;
    World world;
    Recorder* a = world.CreateObject("A")->AddComponent<Recorder>(&journal, "a");
    a->onUpdate = [](Recorder& self) {
        self.world().Step();     // ignored
        self.world().Shutdown(); // at the end of this frame
        EXPECT_FALSE(self.world().isShutDown());
    };
    journal.Take();
    world.Step();
    EXPECT_TRUE(world.isShutDown());
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate",
                                            "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"));
    // A nested Step that had run would have made this 2.
    EXPECT_EQ(world.timeState().frameCount, 1u);
}

struct Marker : Component {
    int id = 0;
};
struct SpecialMarker : Marker {};

// Hierarchy: Level holds Agent and Hidden, and Agent holds Model. The ids follow the order in
// which the markers are added, which differs from the order in which searches meet them, so an id
// shows which marker a lookup picked.
TEST(WorldLookups, FindByTypeTagAndHierarchy) {
    World world;
    GameObject* level = world.CreateObject("Level");
    GameObject* agent = world.CreateObject("Agent", level);
    GameObject* hidden = world.CreateObject("Hidden", level);
    GameObject* model = world.CreateObject("Model", agent);
    hidden->SetActive(false);
    agent->SetTag("Player");
    hidden->SetTag("Player");
    model->AddComponent<Marker>()->id = 1;
    hidden->AddComponent<SpecialMarker>()->id = 2;
    level->AddComponent<Marker>()->id = 3;
    model->AddComponent<Marker>()->id = 4;

    EXPECT_EQ(world.FindWithTag("Player"), agent);
    // Hidden has the same tag but is inactive, and tag searches skip inactive objects.
    EXPECT_EQ(world.FindObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    // Level's marker was added third yet is found first: the search goes by object, not by the age
    // of the component.
    EXPECT_EQ(world.FindObjectOfType<Marker>()->id, 3);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 3u);
    // Passing true includes inactive objects. The fourth hit is the SpecialMarker, since a search
    // for a base type also matches derived types.
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 4u);
    EXPECT_EQ(world.FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<SpecialMarker>(true)->id, 2);

    EXPECT_EQ(agent->GetComponentInChildren<Marker>()->id, 1);
    EXPECT_EQ(agent->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(model->GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(level->GetComponentInChildren<SpecialMarker>(), nullptr);
    EXPECT_EQ(level->GetComponentInChildren<SpecialMarker>(true)->id, 2);
    // The search upwards starts at the object itself, so Model finds its own first marker; Agent
    // has none and gets Level's.
    EXPECT_EQ(model->GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(agent->GetComponentInParent<Marker>()->id, 3);
    EXPECT_EQ(hidden->GetComponentInParent<Marker>()->id, 3); // skips the inactive self
    EXPECT_EQ(hidden->GetComponentInParent<Marker>(true)->id, 2);
    EXPECT_EQ(model->GetComponent<Transform>(), &model->transform());
    EXPECT_EQ(model->GetComponent<Marker>()->name(), "Model"); // components go by their object
    EXPECT_TRUE(agent->transform().CompareTag("Player"));
}

struct Manager : Component, Singleton<Manager> {};

// The instance is looked up among live components, so it turns null once its object is destroyed
// and a later Manager can take its place. A cached pointer that was never refreshed would fail
// here.
TEST(WorldLookups, SingletonFindsTheLiveInstanceOfTheCurrentWorld) {
    {
        World world;
        EXPECT_EQ(Manager::instance(), nullptr);
        GameObject* first = world.CreateObject("First");
        Manager* manager = first->AddComponent<Manager>();
        EXPECT_EQ(Manager::instance(), manager);
        world.DestroyImmediate(first);
        EXPECT_EQ(Manager::instance(), nullptr);
        Manager* second = world.CreateObject("Second")->AddComponent<Manager>();
        EXPECT_EQ(Manager::instance(), second);
    }
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(Manager::instance(), nullptr);
    // A new world must not inherit the Manager of the world that ended with the block above.
    World other;
    EXPECT_EQ(Manager::instance(), nullptr);
}

TEST(CoreNames, LayersMasksAndTypeNames) {
    // Layer names are shared by the whole process, so they are reset before and after to keep this
    // test and others independent.
    Layers::ResetNames();
    Layers::SetName(8, "Road");
    Layers::SetName(9, "Agent");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Agent"), 9);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(8), "Road");
    EXPECT_EQ(Layers::LayerToName(32), "");
    // Unknown names add no bit: layers 8 and 9 give 256 + 512 = 768, and "Nope" adds nothing.
    EXPECT_EQ(Layers::GetMask({"Road", "Agent", "Nope"}), (1u << 8) | (1u << 9));
    LayerMask mask = LayerMask::FromNames({"Road"}) | LayerMask::Of(0);
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_TRUE(mask.Contains(0));
    EXPECT_FALSE(mask.Contains(9));
    EXPECT_FALSE(mask.Contains(-1));
    // Layers run from 0 to 31, so even the full mask has to answer false for 32. The range needs
    // checking before any shift, as shifting a 32-bit value by 32 is undefined in C++.
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    Layers::ResetNames();

    World world;
    GameObject* object = world.CreateObject("O");
    // An out-of-range layer is ignored and the object keeps its old one; 31 is the highest
    // accepted.
    object->SetLayer(40);
    EXPECT_EQ(object->layer(), 0);
    object->SetLayer(31);
    EXPECT_EQ(object->layer(), 31);

    EXPECT_EQ(TypeName<Marker>(), "Marker");
    EXPECT_EQ(TypeNameOf(object->transform()), "Transform");
    RegisterTypeName<SpecialMarker>("Special");
    SpecialMarker special;
    // Seen through a base reference, so the name and type checks below must go by the dynamic
    // type, not the declared one.
    Marker& asBase = special;
    EXPECT_EQ(TypeNameOf(asBase), "Special");
    Marker plain;
    EXPECT_FALSE(SameType(asBase, plain));
    EXPECT_TRUE(SameType(plain, Marker()));
}

TEST(CoreNames, ApplicationFacts) {
    EXPECT_EQ(Application::version(), "0.1.0");
    EXPECT_EQ(Application::identifier(), "com.rushline.game");
    EXPECT_EQ(Application::displayName(), "Rushline");
    EXPECT_EQ(Application::platform(), "Linux");
    Application::SetPersistentDataPath("/tmp/rushline-test-data");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/rushline-test-data");
    // An empty path drops the override and brings back the default folder.
    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath().filename(), "rushline");
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    // The quit request stays set until cleared, so it is taken back here rather than left for
    // later tests.
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
}

} // namespace
} // namespace engine
