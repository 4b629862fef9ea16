/*
 * Exercises coroutine routines on two levels: first against a bare scheduler whose clocks the
 * fixture moves by hand, then through a World whose Step drives the scheduler for components.
 * Starting a routine runs it at once up to its first wait; later passes resume it when that wait
 * is over. The small coroutines report through pointers to counters and logs held by the test, so
 * progress can be read from outside, even after a routine or its owner is gone. Both fixtures
 * collect error lines through a log listener, which is how escaped exceptions are observed.
 */
#include "engine/core/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives a scheduler the way the world does: each frame the clocks advance, the physics steps
// run, then the routine pass after Update.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed; a later log line would otherwise call into a dead object.
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override { Log::SetListener({}); }

    // One frame of `realSeconds` at the current time scale.
    void Frame(double realSeconds = 0.25, int fixedSteps = 0) {
        // The clocks and the frame number move before any pass, so waits are compared with this
        // frame's times. With timeScale 0.5, a frame of 0.25 s adds 0.125 to time and 0.25 to
        // unscaledTime. At scale 0 the frame number still advances.
        ++frame;
        unscaledTime += realSeconds;
        time += realSeconds * timeScale;
        scheduler.SetTimes(time, unscaledTime, frame);
        for (int i = 0; i < fixedSteps; ++i) {
            scheduler.ResumeFixedStep();
        }
        scheduler.ResumeFrame();
    }

    RoutineScheduler scheduler;
    // Scaled clock, behind Seconds; unscaledTime is the one behind RealSeconds. Steps such as 0.25
    // and 0.125 are exact in binary, so the sums carry no rounding error and waits can be checked
    // to the exact frame.
    double time = 0.0;
    double unscaledTime = 0.0;
    double timeScale = 1.0;
    std::uint64_t frame = 0;
    std::vector<std::string> errors;
};

// Counts its own destruction, to see which frames a stop destroys.
struct Probe {
    // Counts a normal end of the coroutine body as well as the destruction of a suspended frame,
    // since both destroy the locals.
    int* destroyed;
    ~Probe() { ++*destroyed; }
};

// Takes the frame counter by pointer because coroutine parameters are copied at the call: a plain
// number would still hold the starting frame when the wait ends. endedAt stays empty until then.
Routine WaitThenMark(RoutineWait wait, double seconds, std::optional<std::uint64_t>* endedAt,
                     const std::uint64_t* frame) {
    if (wait == RoutineWait::Seconds) {
        co_await Seconds{seconds};
    } else {
        co_await RealSeconds{seconds};
    }
    *endedAt = *frame;
}

// Counts before it waits, so starting it already gives 1 and n resumes give n + 1.
Routine Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

// With seconds at 0 or below it meets no wait and runs to its end inside the caller's co_await.
Routine Inner(std::vector<std::string>* log, double seconds, int* destroyed) {
    Probe probe{destroyed};
    log->push_back("inner begins");
    if (seconds > 0) {
        co_await Seconds{seconds};
    }
    log->push_back("inner ends");
}

Routine Outer(std::vector<std::string>* log, double innerSeconds, int* destroyed) {
    Probe probe{destroyed};
    log->push_back("outer begins");
    // Runs the inner routine at once and suspends this one until the inner ends. Both frames are
    // alive meanwhile, so a stop during the inner wait adds 2 to the counter.
    co_await Inner(log, innerSeconds, destroyed);
    log->push_back("outer resumes");
    co_await NextFrame{};
    log->push_back("outer ends");
}

} // namespace

// One second in frames of 0.25 s takes 4 frames. At scale 0.5 the scaled clock gains 0.125 a
// frame, so Seconds takes 8 while RealSeconds still takes 4. At scale 0 the scaled clock stands
// still.
TEST_F(RoutineTest, SecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    struct Case {
        RoutineWait wait;
        double scale;
        std::optional<std::uint64_t> endFrame; // frames of 0.25 s; none: still waiting
    } cases[] = {
        {RoutineWait::Seconds, 1.0, 4},
        {RoutineWait::Seconds, 0.5, 8},
        {RoutineWait::Seconds, 0.0, std::nullopt},
        {RoutineWait::RealSeconds, 1.0, 4},
        {RoutineWait::RealSeconds, 0.5, 4},
        {RoutineWait::RealSeconds, 0.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " real " << (c.wait == RoutineWait::RealSeconds));
        timeScale = c.scale;
        std::optional<std::uint64_t> endedAt;
        // The fixture's clocks run on from case to case, so a wait is measured from the frame it
        // began in, not from zero.
        const std::uint64_t startFrame = frame;
        scheduler.Start(nullptr, WaitThenMark(c.wait, 1.0, &endedAt, &frame));
        // The cap keeps the paused case from looping forever; the longest wait that does end needs
        // only 8 frames.
        for (int i = 0; i < 40 && !endedAt; ++i) {
            Frame();
        }
        if (c.endFrame) {
            ASSERT_TRUE(endedAt.has_value());
            EXPECT_EQ(*endedAt - startFrame, *c.endFrame);
            EXPECT_EQ(scheduler.Count(), 0u);
        } else {
            EXPECT_FALSE(endedAt.has_value());
            // Paused time holds the wait only until the scale changes.
            timeScale = 1.0;
            // Forty paused frames added nothing to the scaled clock, so the wait still needs its
            // full 4 * 0.25 s. Finishing it here also leaves the scheduler empty for the next
            // case.
            for (int i = 0; i < 4; ++i) {
                Frame();
            }
            EXPECT_TRUE(endedAt.has_value());
        }
    }
}

TEST_F(RoutineTest, FloatFrameTimesDoNotCostAnExtraFrame) {
    // Sixty frames of a sixtieth, added up in float as a frame clock does, fall a hair short of
    // one second; the wait still ends on the sixtieth frame.
    std::optional<std::uint64_t> endedAt;
    // The clocks are set by hand below because Frame() adds in double and would not show the float
    // error. The wait can end on frame 60 only if the scheduler tolerates a small shortfall.
    scheduler.Start(nullptr, WaitThenMark(RoutineWait::Seconds, 1.0, &endedAt, &frame));
    float clock = 0.0f;
    // One frame more than needed, so a late end shows up as 61 in the comparison rather than as a
    // missing value.
    for (int i = 1; i <= 61 && !endedAt; ++i) {
        clock += 1.0f / 60.0f;
        ++frame;
        scheduler.SetTimes(clock, clock, frame);
        scheduler.ResumeFrame();
    }
    ASSERT_TRUE(endedAt.has_value());
    EXPECT_EQ(*endedAt, 60u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndNeverInTheFrameItWasStarted) {
    int ticks = 0;
    scheduler.Start(nullptr, Ticker(&ticks)); // started before the frame's pass
    EXPECT_EQ(ticks, 1);                      // ran synchronously up to its first wait
    // SetTimes is not called in between, so the frame number is still the one the wait began in. A
    // pass alone must not be enough to resume it.
    scheduler.ResumeFrame();                  // the same frame's pass
    EXPECT_EQ(ticks, 1);
    Frame();
    Frame();
    EXPECT_EQ(ticks, 3);
}

namespace {

// The wait comes first so that the child is started from inside a resume pass, while the scheduler
// is going through its routines.
Routine Spawner(RoutineScheduler* scheduler, int* childTicks) {
    co_await NextFrame{};
    scheduler->Start(nullptr, Ticker(childTicks));
}

} // namespace

// The first Frame resumes the spawner, which starts the child (childTicks 1) and ends, so one
// routine is left. If the running pass also picked up newcomers, childTicks would already be 2
// here.
TEST_F(RoutineTest, RoutineStartedDuringThePassWaitsForTheNextFrame) {
    int childTicks = 0;
    scheduler.Start(nullptr, Spawner(&scheduler, &childTicks));
    Frame();
    EXPECT_EQ(childTicks, 1) << "the child runs up to its first wait, then waits a frame";
    EXPECT_EQ(scheduler.Count(), 1u) << "the spawner has ended";
    Frame();
    EXPECT_EQ(childTicks, 2);
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheOuterResumesInTheFrameItEnds) {
    std::vector<std::string> log;
    int destroyed = 0;
    scheduler.Start(nullptr, Outer(&log, 0.5, &destroyed));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    Frame(); // t = 0.25
    EXPECT_EQ(log.size(), 2u);
    Frame(); // t = 0.5: the inner's wait ends and the outer goes on in the same pass
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends",
                                             "outer resumes"}));
    EXPECT_EQ(destroyed, 1) << "the inner frame is gone once it has ended";
    Frame();
    EXPECT_EQ(log.back(), "outer ends");
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(scheduler.Count(), 0u);

    // An inner routine that never waits hands back at once.
    log.clear();
    scheduler.Start(nullptr, Outer(&log, 0.0, &destroyed));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends",
                                             "outer resumes"}));
}

// The stop arrives while the outer routine waits on the inner one and the inner on its clock.
// Ending only one of the two frames would leave the count at 1.
TEST_F(RoutineTest, StoppingByHandleDestroysEveryNestedFrame) {
    std::vector<std::string> log;
    int destroyed = 0;
    RoutineHandle handle = scheduler.Start(nullptr, Outer(&log, 10.0, &destroyed));
    EXPECT_TRUE(scheduler.IsRunning(handle));
    scheduler.Stop(handle);
    EXPECT_EQ(destroyed, 2) << "outer and inner frames";
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 0u);
    // Fifty frames are 12.5 s, well past the 10 s wait, so a forgotten wait would have had time to
    // run out and add to the log.
    for (int i = 0; i < 50; ++i) {
        Frame();
    }
    EXPECT_EQ(log.size(), 2u);
    scheduler.Stop(handle); // an ended handle is harmless
    // A default handle names no routine, and stopping it must do nothing.
    scheduler.Stop(RoutineHandle{});
}

namespace {

// Takes its own handle by pointer because Start returns the handle only after the body has run to
// its first wait. By the time *self is read, after that wait, the caller has stored it.
Routine StopsItself(RoutineScheduler* scheduler, const RoutineHandle* self, int* steps,
                    int* destroyed) {
    Probe probe{destroyed};
    ++*steps;
    co_await NextFrame{};
    ++*steps;
    // The coroutine is executing, so its frame cannot be destroyed under it. The code after this
    // call still runs, up to the next co_await.
    scheduler->Stop(*self);
    co_await NextFrame{}; // the stop takes effect here
    ++*steps;
}

// Stops `victim`, and in the same breath starts a routine that may take over its slot.
Routine StopsAnother(RoutineScheduler* scheduler, const RoutineHandle* victim, int* newTicks) {
    // This wait lets the test start the victim and store its handle before *victim is read.
    co_await NextFrame{};
    scheduler->Stop(*victim);
    scheduler->Start(nullptr, Ticker(newTicks));
}

} // namespace

// Steps go to 1 at the start and to 2 in the first Frame, where the routine stops itself. The
// probe shows that its frame is destroyed at the wait, within that same pass, so the third
// increment is never reached.
TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    int steps = 0;
    int destroyed = 0;
    RoutineHandle self;
    self = scheduler.Start(nullptr, StopsItself(&scheduler, &self, &steps, &destroyed));
    Frame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scheduler.Count(), 0u);
    Frame();
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, RoutineStoppedByAnEarlierOneIsNotResumedInThatPass) {
    int victimTicks = 0;
    int newTicks = 0;
    RoutineHandle victim;
    // Started before its victim so that it comes first in the pass; victim is still a default
    // handle at this point.
    scheduler.Start(nullptr, StopsAnother(&scheduler, &victim, &newTicks));
    victim = scheduler.Start(nullptr, Ticker(&victimTicks));
    Frame();
    EXPECT_EQ(victimTicks, 1) << "stopped before its turn in the pass";
    EXPECT_EQ(newTicks, 1) << "the newcomer, in the victim's old slot, waits for the next frame";
    // The newcomer may sit in the same slot, so a handle has to tell a slot's earlier routine from
    // its present one. Otherwise the old handle would report, or stop, the wrong routine.
    EXPECT_FALSE(scheduler.IsRunning(victim));
    Frame();
    EXPECT_EQ(victimTicks, 1);
    EXPECT_EQ(newTicks, 2);
}

namespace {

// The co_await makes this a coroutine even when the branch is skipped. The early throw therefore
// goes to the routine's own exception handling and does not leave the call that creates it. With
// true it fails inside Start, with false inside a later pass.
Routine Throws(bool beforeFirstWait) {
    if (!beforeFirstWait) {
        co_await NextFrame{};
    }
    throw std::runtime_error("boom");
}

Routine CatchesInner(std::string* caught) {
    try {
        // An exception that escapes the inner routine is thrown again here, in the awaiting one,
        // so an ordinary try block can catch it.
        co_await Throws(false);
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}

// Takes the condition by value, so that it lives in the coroutine frame and outlasts the caller's
// temporary.
Routine WaitsUntil(std::function<bool()> condition, int* steps) {
    co_await Until{std::move(condition)};
    ++*steps;
}

} // namespace

// Errors are counted as they arise: Throws(true) and the throwing condition each log one during
// Start, and Throws(false) adds the third in the first Frame. The count of 2 before that Frame is
// the ticker and Throws(false).
TEST_F(RoutineTest, ExceptionsEndOnlyTheirRoutineAndAreLogged) {
    int ticks = 0;
    scheduler.Start(nullptr, Ticker(&ticks));
    scheduler.Start(nullptr, Throws(true));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
    scheduler.Start(nullptr, Throws(false));
    int steps = 0;
    scheduler.Start(nullptr,
                    WaitsUntil([]() -> bool { throw std::runtime_error("bad test"); }, &steps));
    EXPECT_EQ(errors.size(), 2u) << "a condition is first tested when awaited";
    EXPECT_EQ(scheduler.Count(), 2u);
    Frame();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("boom"), std::string::npos) << errors[2];
    EXPECT_EQ(scheduler.Count(), 1u);
    EXPECT_EQ(ticks, 2) << "the others carry on";

    // An awaiting routine may catch what escapes the awaited one.
    std::string caught;
    // Fails in the same way as the routine above, but the exception is caught on its way out, so
    // the error count stays at 3.
    scheduler.Start(nullptr, CatchesInner(&caught));
    Frame();
    EXPECT_EQ(caught, "boom");
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(RoutineTest, UntilIsTestedWhenAwaitedThenOnceAFrame) {
    int steps = 0;
    scheduler.Start(nullptr, WaitsUntil([] { return true; }, &steps));
    EXPECT_EQ(steps, 1) << "a condition that already holds does not wait";

    int tests = 0;
    bool open = false;
    // The tests add up as follows: one when awaited, none in the repeated pass of the same frame,
    // and one in each of two Frames, which makes 3. The fourth finds the condition true and lets
    // the routine go on.
    scheduler.Start(nullptr, WaitsUntil(
                                 [&] {
                                     ++tests;
                                     return open;
                                 },
                                 &steps));
    scheduler.ResumeFrame(); // the frame it began waiting in
    Frame();
    Frame();
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(steps, 1);
    open = true;
    Frame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(tests, 4);
}

namespace {

// Waits before it counts, so the count equals the number of physics steps it was resumed in, with
// nothing added by the start.
Routine FixedSteps(int* steps) {
    for (;;) {
        co_await NextFixedStep{};
        ++*steps;
    }
}

} // namespace

TEST_F(RoutineTest, NextFixedStepResumesAfterEachPhysicsStepOnly) {
    int steps = 0;
    scheduler.Start(nullptr, FixedSteps(&steps));
    Frame(0.25, 0);
    EXPECT_EQ(steps, 0) << "the frame pass does not resume physics-step waits";
    // The three steps fall in one frame and share its number, so the scheduler cannot use the
    // frame number to decide whether this wait is over.
    Frame(0.25, 3);
    EXPECT_EQ(steps, 3) << "once per step, not again in the step it waited in";
}

TEST_F(RoutineTest, DestroyingTheSchedulerDestroysSuspendedFrames) {
    int destroyed = 0;
    std::vector<std::string> log;
    {
        // The inner scope runs the destructor before the check. Two outer routines, each suspended
        // on its own inner one, make four frames.
        RoutineScheduler local;
        local.Start(nullptr, Outer(&log, 5.0, &destroyed));
        local.Start(nullptr, Outer(&log, 5.0, &destroyed));
    }
    EXPECT_EQ(destroyed, 4);
}

TEST_F(RoutineTest, ManyRoutinesKeepTheirOrderAcrossSlotReuse) {
    std::vector<int> order;
    // The lambda captures nothing and gets its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would stay in the closure object and could be gone when the
    // routine resumes.
    auto record = [](std::vector<int>* order, int id) -> Routine {
        for (;;) {
            co_await NextFrame{};
            order->push_back(id);
        }
    };
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 6; ++i) {
        handles.push_back(scheduler.Start(nullptr, record(&order, i)));
    }
    // Leaves holes at 1 and 3 while routines on both sides go on. The resume order must follow the
    // order of starting, not the slot numbers, so id 6 comes last even from a low slot.
    scheduler.Stop(handles[1]);
    scheduler.Stop(handles[3]);
    scheduler.Start(nullptr, record(&order, 6)); // takes a freed slot, but runs last
    Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4, 5, 6}));
}

// A routine started outside a pass that stops many earlier ones before its first wait: the run
// order is compacted under it while it runs, and its wait must still be recorded in its own place
// (a wait recorded in a stale place would resume another routine, or none, next frame).
TEST_F(RoutineTest, RoutineKeepsItsWaitWhenTheRunOrderIsCompactedUnderIt) {
    std::vector<RoutineHandle> earlier;
    int earlierTicks = 0;
    // Each of these ticks once when started, which gives the 200 checked at the end. Their number
    // is what leaves the run order mostly empty after the stops.
    for (int i = 0; i < 200; ++i) {
        earlier.push_back(scheduler.Start(nullptr, Ticker(&earlierTicks)));
    }
    int stopperTicks = 0;
    auto stopper = [](RoutineScheduler* scheduler, std::vector<RoutineHandle>* earlier,
                      int* ticks) -> Routine {
        // These stops run inside Start, before the stopper has reached its own first wait.
        for (const RoutineHandle& handle : *earlier) {
            scheduler->Stop(handle);
        }
        for (;;) {
            co_await Seconds{0.5};
            ++*ticks;
        }
    };
    int laterTicks = 0;
    scheduler.Start(nullptr, stopper(&scheduler, &earlier, &stopperTicks));
    // Stands right behind the stopper in the order, so a wait recorded in the wrong place would
    // show as a wrong count in one of the two. Its ticks go 1, 2, 3 while the stopper needs two
    // frames of 0.25 s for its first.
    scheduler.Start(nullptr, Ticker(&laterTicks));
    EXPECT_EQ(scheduler.Count(), 2u);
    Frame(0.25);
    EXPECT_EQ(stopperTicks, 0); // still waiting its half second
    EXPECT_EQ(laterTicks, 2);
    Frame(0.25);
    EXPECT_EQ(stopperTicks, 1);
    EXPECT_EQ(laterTicks, 3);
    EXPECT_EQ(earlierTicks, 200); // each ran once, when started, and never again
}

// Through the world and its components: the world drives the scheduler at its frame phases.
namespace {

// Runs routines on its object; the counters live outside, so they can be read after it is gone.
class Runner : public Component {
public:
    Routine Count(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
    // Reads a member through `this` after every wait: a resume after the owner is gone would
    // be a use after free, which the sanitizer build reports.
    Routine Touch(int* ticks) {
        // Waits first, so each touch of the member happens in a later pass, when the owner might
        // already have been destroyed.
        for (;;) {
            co_await NextFrame{};
            ++touches;
            ++*ticks;
        }
    }
    // Takes its own object down at once, from inside the routine, then waits.
    Routine SelfDestruct(int* ticks) {
        ++*ticks;
        World& own = world();
        // From here to the wait, only parameters and locals may be used, because they live in the
        // coroutine frame and not in the component.
        own.DestroyImmediate(&gameObject());
        co_await NextFrame{}; // the routine ends here; `this` is gone
        ++*ticks;
    }
    // The wait moves the throw out of StartRoutine and into the world's routine pass.
    Routine Fail() {
        co_await NextFrame{};
        throw std::runtime_error("the rope snapped");
    }
    int touches = 0;
};

// Starts a routine from its Update and notes the frame in which the routine goes on.
class LateStarter : public Component {
public:
    // The flag limits this to one routine; without it, each Update would start another and
    // overwrite startedIn.
    void Update() override {
        if (!_started) {
            _started = true;
            startedIn = Time::frameCount();
            StartRoutine(Resume());
        }
    }
    Routine Resume() {
        co_await NextFrame{};
        resumedIn = Time::frameCount();
    }
    // Zero stands for not yet happened, in both fields.
    std::uint64_t startedIn = 0;
    std::uint64_t resumedIn = 0;

private:
    bool _started = false;
};

Routine WaitScaled(double seconds, bool real, std::uint64_t* endedIn) {
    if (real) {
        co_await RealSeconds{seconds};
    } else {
        co_await Seconds{seconds};
    }
    *endedIn = Time::frameCount();
}

Routine CountFixedSteps(int* steps) {
    for (;;) {
        co_await NextFixedStep{};
        ++*steps;
    }
}

class WorldRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An eighth of a second is exact in binary, so one second is exactly 8 frames in the tests
        // below.
        world.SetFrameTime(0.125);
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override { Log::SetListener({}); }

    std::vector<std::string> errors;
    World world;
};

} // namespace

TEST_F(WorldRoutineTest, RoutinesStopWithTheirObjectButNotWithTheComponent) {
    enum class Action { Deactivate, DeactivateParent, Destroy, DestroyImmediate, Disable };
    struct Case {
        Action action;
        bool keepsRunning;
    } cases[] = {{Action::Deactivate, false},
                 {Action::DeactivateParent, false},
                 {Action::Destroy, false},
                 {Action::DestroyImmediate, false},
                 {Action::Disable, true}};
    // The cases share one world, so each builds its own objects and must leave the scheduler empty
    // for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        GameObject* parent = world.CreateObject("Level");
        GameObject* agent = world.CreateObject("Agent", parent);
        Runner* runner = agent->AddComponent<Runner>();
        int ticks = 0;
        int touched = 0;
        runner->StartRoutine(runner->Count(&ticks));
        // Runs beside the counter so that a resume after the object has died would touch freed
        // memory and not merely add a tick.
        runner->StartRoutine(runner->Touch(&touched));
        world.Step();
        // One tick from the start and one from the step.
        ASSERT_EQ(ticks, 2);
        switch (c.action) {
        case Action::Deactivate:
            agent->SetActive(false);
            break;
        case Action::DeactivateParent:
            parent->SetActive(false);
            break;
        case Action::Destroy:
            world.Destroy(agent);
            break;
        case Action::DestroyImmediate:
            world.DestroyImmediate(agent);
            break;
        case Action::Disable:
            runner->SetEnabled(false);
            break;
        }
        // Read after the action and before the steps. A running counter gains 2, a stopped one
        // nothing, and with the deferred Destroy it may gain 1 before the object goes at the end
        // of the frame.
        const int before = ticks;
        world.Step();
        world.Step();
        if (c.keepsRunning) {
            EXPECT_EQ(ticks, before + 2);
            EXPECT_EQ(world.scheduler().Count(), 2u);
        } else {
            // A deferred destroy lets the routines run to the end of that frame.
            EXPECT_LE(ticks, before + 1);
            EXPECT_EQ(world.scheduler().Count(), 0u);
        }
        // Destroys the agent along with its parent where it still exists, which also ends the
        // routines that outlived the disabled component.
        world.DestroyImmediate(parent);
        EXPECT_EQ(world.scheduler().Count(), 0u);
    }
}

// Component a starts two counters (ticksA 2) and stops one, so the first step adds only 1. After
// StopAllRoutines it stays at 3, while b on the same object goes on from 1 through 2 to 3.
TEST_F(WorldRoutineTest, StopByHandleAndStopAllTouchOnlyThatComponent) {
    GameObject* object = world.CreateObject("Crate");
    Runner* a = object->AddComponent<Runner>();
    Runner* b = object->AddComponent<Runner>();
    int ticksA = 0;
    int ticksB = 0;
    RoutineHandle first = a->StartRoutine(a->Count(&ticksA));
    a->StartRoutine(a->Count(&ticksA));
    b->StartRoutine(b->Count(&ticksB));
    a->StopRoutine(first);
    world.Step();
    EXPECT_EQ(ticksA, 3);
    a->StopAllRoutines();
    world.Step();
    EXPECT_EQ(ticksA, 3);
    EXPECT_EQ(ticksB, 3);
}

TEST_F(WorldRoutineTest, FailingRoutineIsLoggedWithItsObject) {
    GameObject* level = world.CreateObject("Level");
    Runner* runner = world.CreateObject("Trap", level)->AddComponent<Runner>();
    int ticks = 0;
    runner->StartRoutine(runner->Fail());
    runner->StartRoutine(runner->Count(&ticks));
    world.Step();
    // The failure comes in the first step; a second one shows that the failed routine is not
    // resumed or logged again.
    world.Step();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Level/Trap\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Runner"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("the rope snapped"), std::string::npos) << errors[0];
    EXPECT_EQ(ticks, 3) << "the component's other routine goes on";
}

// The world runs its routine pass after Update, so the new wait meets a pass in the very frame it
// began in and must sit that one out.
TEST_F(WorldRoutineTest, WaitBegunInUpdateResumesTheNextFrame) {
    LateStarter* starter = world.CreateObject("Starter")->AddComponent<LateStarter>();
    world.Step();
    world.Step();
    ASSERT_NE(starter->startedIn, 0u);
    EXPECT_EQ(starter->resumedIn, starter->startedIn + 1);
}

TEST_F(WorldRoutineTest, WaitsFollowTheWorldsTimeScale) {
    struct Case {
        float scale;
        bool real;
        std::uint64_t frames; // of 0.125 s real time; 0: not within 40 frames
    } cases[] = {
        {1.0f, false, 8}, {0.5f, false, 16}, {0.0f, false, 0}, {0.0f, true, 8}, {0.5f, true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " real " << c.real);
        Time::SetTimeScale(c.scale);
        world.Step(); // the scale applies from the frame after it is set
        std::uint64_t endedIn = 0;
        // Read after the extra step, so the count starts in the first frame that has the new
        // scale.
        const std::uint64_t start = Time::frameCount();
        world.scheduler().Start(nullptr, WaitScaled(1.0, c.real, &endedIn));
        for (int i = 0; i < 40 && endedIn == 0; ++i) {
            world.Step();
        }
        if (c.frames != 0) {
            EXPECT_EQ(endedIn - start, c.frames);
        } else {
            EXPECT_EQ(endedIn, 0u);
            Time::SetTimeScale(1.0f);
            // One step passes before the new scale applies, and eight more of 0.125 s make up the
            // full second, since the pause added nothing.
            for (int i = 0; i < 9; ++i) {
                world.Step();
            }
            EXPECT_NE(endedIn, 0u) << "ends once time runs again";
        }
    }
}

// The routine starts before the first step and so sees every physics step of the ten frames. Those
// frames cover 1.25 s, and the lower limit keeps the equality from passing with hardly any steps,
// such as 0 == 0.
TEST_F(WorldRoutineTest, NextFixedStepFollowsEachPhysicsStep) {
    int steps = 0;
    world.scheduler().Start(nullptr, CountFixedSteps(&steps));
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_EQ(static_cast<std::uint64_t>(steps), world.timeState().fixedStepCount);
    EXPECT_GT(steps, 50);
}

TEST_F(WorldRoutineTest, RoutineDestroyingItsOwnObjectEndsAtItsWait) {
    GameObject* barrel = world.CreateObject("Barrel");
    Runner* runner = barrel->AddComponent<Runner>();
    int ticks = 0;
    int others = 0;
    runner->StartRoutine(runner->Count(&others));
    // The object is destroyed while this call is still running, so runner and barrel must not be
    // used afterwards. The other counter is stopped with it and stays at its first tick.
    runner->StartRoutine(runner->SelfDestruct(&ticks));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world.scheduler().Count(), 0u);
    world.Step();
    world.Step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(others, 1);
}
