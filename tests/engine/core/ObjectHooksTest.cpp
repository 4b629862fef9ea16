/*
 * Pins down when the world calls component hooks, and what happens when a hook or routine changes
 * the world while it is being walked. Each test builds a small tree, runs frames with Step() or
 * changes objects directly, and compares the journal with the exact expected order. Activation and
 * destruction follow the hierarchy with parents first, while frame ticks follow the order in which
 * components woke. The later tests cover routines, which are bound to the object of the component
 * that starts them, and shutdown. Actions are set on a recorder after it has been added, so on an
 * active object they miss its first Awake and OnEnable.
 */
#include "tests/engine/core/HookRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::Recorder;

class ObjectHooks : public ::testing::Test {
protected:
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;

    Recorder* Add(GameObject* object, const std::string& label) {
        // On an active object Awake and OnEnable run inside this call, before the pointer is
        // returned.
        return object->AddComponent<Recorder>(&journal, label);
    }
};

TEST_F(ObjectHooks, LifeOfAComponentRunsEveryHookInOrder) {
    GameObject* object = world.CreateObject("A");
    Add(object, "a");
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));

    world.Step(); // 1/60 s: not yet a whole physics step
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    world.Step(); // 2/60 s: one physics step is due
    EXPECT_THAT(journal.Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));

    object->SetActive(false);
    // This frame writes nothing, as an inactive object is not ticked. Switching it back on repeats
    // OnEnable but not Awake.
    world.Step();
    object->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnEnable"));

    world.DestroyImmediate(object);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ObjectHooks, StartComesBeforeTheFirstFixedUpdate) {
    // 0.05 s holds two whole physics steps but not three. Start must still run once, ahead of
    // both.
    world.SetFrameTime(0.05); // two physics steps in the first frame
    Add(world.CreateObject("A"), "a");
    journal.Take();
    world.Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update",
                                            "a.LateUpdate"));
}

TEST_F(ObjectHooks, DisabledComponentIsAwakeButNotEnabledNorTicked) {
    GameObject* object = world.CreateObject("A");
    object->SetActive(false);
    Recorder* a = Add(object, "a");
    // The flag is set before the component has woken and has to survive until it does.
    a->SetEnabled(false);
    EXPECT_THAT(journal.Take(), IsEmpty()); // an inactive object defers Awake

    object->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake"));
    world.Step();
    EXPECT_THAT(journal.Take(), IsEmpty());
    EXPECT_FALSE(a->isActiveAndEnabled());

    // OnEnable comes at once, Start waits for the frame. The frame spent disabled also advanced
    // the physics time, so with this one a FixedUpdate is due.
    a->SetEnabled(true);
    world.Step();
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    a->SetEnabled(false);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable"));
}

TEST_F(ObjectHooks, ActivationWakesParentsBeforeChildrenAndOnlyTheActiveOnes) {
    GameObject* root = world.CreateObject("Root");
    root->SetActive(false); // never active: no OnDisable
    GameObject* child = world.CreateObject("Child", root);
    GameObject* sleeping = world.CreateObject("Sleeping", root);
    GameObject* grandchild = world.CreateObject("Grandchild", child);
    sleeping->SetActive(false);
    // Added from the leaf up, so the expected order r, c, g can come from the hierarchy alone and
    // not from the order of adding.
    Add(grandchild, "g");
    Add(sleeping, "s");
    Add(child, "c");
    Add(root, "r");
    EXPECT_THAT(journal.Take(), IsEmpty());

    root->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable",
                                            "g.Awake", "g.OnEnable"));
    EXPECT_FALSE(sleeping->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeInHierarchy());

    // Disabling also goes from parent to child. The grandchild loses activeInHierarchy but keeps
    // its own flag, so it would return with its parent.
    child->SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("c.OnDisable", "g.OnDisable"));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());
}

TEST_F(ObjectHooks, ComponentAddedAtRunTimeIsTickedFromTheNextPass) {
    GameObject* object = world.CreateObject("A");
    Recorder* a = Add(object, "a");
    // Adds a component in the middle of the Update pass. It wakes at once but gets neither Update
    // nor LateUpdate in this frame; its Start opens the next one.
    a->onUpdate = [this](Recorder& self) {
        Recorder* b = Add(&self.gameObject(), "b");
        EXPECT_TRUE(b->awakened());
        // Clearing the running action is possible because Recorder calls a copy of it. Without
        // this, every frame would add another component.
        self.onUpdate = nullptr;
    };
    journal.Take();
    world.Step();
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"));
    world.Step();
    EXPECT_THAT(journal.Take(), ElementsAre("b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                            "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(ObjectHooks, HookMayDestroyItsOwnObjectAtOnce) {
    GameObject* object = world.CreateObject("A");
    GameObject* child = world.CreateObject("Child", object);
    Recorder* a = Add(object, "a");
    Add(child, "c");
    // The raw pointer dangles once the object is gone; the Ref can still be asked.
    Ref<Recorder> ref(a);
    // The subtree gets its OnDisable hooks first and then its OnDestroy hooks. The child was still
    // due an Update in this pass and must be skipped, while "b" behind it must not be.
    a->onUpdate = [](Recorder& self) { DestroyImmediate(&self.gameObject()); };
    Recorder* later = Add(world.CreateObject("B"), "b");
    journal.Take();
    world.Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "c.Start", "b.Start", "a.Update",
                                            "a.OnDisable", "c.OnDisable", "a.OnDestroy",
                                            "c.OnDestroy", "b.Update", "b.LateUpdate"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_EQ(later->updates, 1);
}

TEST_F(ObjectHooks, AwakeThatDestroysItsObjectLeavesAddComponentEmptyHanded) {
    GameObject* object = world.CreateObject("A");
    Ref<GameObject> alive(object);
    // Recorder's action is set after construction, so use a component that fails in Awake.
    struct SelfDestroying : Component {
        void Awake() override { DestroyImmediate(&gameObject()); }
    };
    // The object is active, so Awake runs inside AddComponent and destroys the component before it
    // can be returned. The caller gets null in place of a dangling pointer.
    EXPECT_EQ(object->AddComponent<SelfDestroying>(), nullptr);
    EXPECT_FALSE(alive);
}

TEST_F(ObjectHooks, DeactivatingFromInsideAHookStopsTheRestOfTheWake) {
    GameObject* root = world.CreateObject("Root");
    root->SetActive(false);
    GameObject* child = world.CreateObject("Child", root);
    Recorder* r = Add(root, "r");
    Add(child, "c");
    // The root is inactive again before the wake reaches the child, so "c" gets no hook at all,
    // and the Start still owed to "r" does not run either.
    r->onEnable = [](Recorder& self) { self.gameObject().SetActive(false); };
    root->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable"));
    EXPECT_FALSE(child->activeInHierarchy());
    world.Step();
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(ObjectHooks, DestroyingTheParentFromAChildHookIsSafe) {
    GameObject* root = world.CreateObject("Root");
    GameObject* child = world.CreateObject("Child", root);
    Recorder* c = Add(child, "c");
    Add(root, "r");
    // The child was added first and so ticks first. Its hook is still on the stack while its
    // parent and itself are destroyed, and the pass then has to skip "r", which is gone.
    c->onUpdate = [root](Recorder&) { DestroyImmediate(root); };
    journal.Take();
    world.Step();
    EXPECT_THAT(journal.Take(), ElementsAre("c.Start", "r.Start", "c.Update", "r.OnDisable",
                                            "c.OnDisable", "r.OnDestroy", "c.OnDestroy"));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ObjectHooks, OnDestroyMayDestroyOrReviveOthersWithoutDoubleHooks) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    Recorder* ra = Add(a, "a");
    Recorder* rb = Add(b, "b");
    // Starts a second destruction inside the first. A is still being taken down while B's hooks
    // run, so the pointer to A held by the other action is still usable there.
    ra->onDestroy = [b](Recorder&) { DestroyImmediate(b); };
    rb->onDestroy = [a](Recorder& self) {
        DestroyImmediate(a); // already going: ignored
        a->SetActive(true);  // cannot be revived
        // An object in teardown stays inactive, and so does a child made under it. The final count
        // of 0 shows that this late child is removed along with B.
        self.gameObject().SetActive(true);
        EXPECT_EQ(self.world().CreateObject("Orphan", &self.gameObject())->activeInHierarchy(),
                  false);
    };
    journal.Take();
    world.DestroyImmediate(a);
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ObjectHooks, DestroyWaitsForTheEndOfTheFrame) {
    GameObject* object = world.CreateObject("A");
    Recorder* a = Add(object, "a");
    Recorder* b = Add(world.CreateObject("B"), "b");
    Ref<GameObject> ref(object);
    b->onUpdate = [object](Recorder&) {
        // Only marks the object. It still gets its LateUpdate in this frame, and its OnDisable and
        // OnDestroy follow after the last LateUpdate.
        Destroy(object);
        EXPECT_TRUE(object->isMarkedForDestroy());
    };
    a->onLateUpdate = [&ref](Recorder&) { EXPECT_TRUE(ref); }; // still there this frame
    journal.Take();
    world.Step();
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                            "b.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(ref);
}

TEST_F(ObjectHooks, DelayedDestroyCountsScaledTime) {
    GameObject* object = world.CreateObject("A");
    Ref<GameObject> ref(object);
    world.SetFrameTime(0.1);
    // At 0.1 s a frame, two frames reach 0.2 s and the object stays. The two frames at time scale
    // 0 add nothing, and the next one reaches 0.3 s, past 0.25.
    world.Destroy(object, 0.25);
    world.Destroy(object, 5.0); // a later time does not postpone it
    world.Step();
    world.Step();
    EXPECT_TRUE(ref);
    world.timeState().timeScale = 0.0;
    world.Step();
    world.Step();
    EXPECT_TRUE(ref) << "no scaled time passes at time scale 0";
    world.timeState().timeScale = 1.0;
    world.Step(); // 0.3 s of scaled time
    EXPECT_FALSE(ref);
}

TEST_F(ObjectHooks, ComponentsGoOnTheirOwnAndTheTransformStays) {
    GameObject* object = world.CreateObject("A");
    Recorder* a = Add(object, "a");
    Recorder* b = Add(object, "b");
    Ref<Recorder> refA(a);
    journal.Take();
    // Asked for before the first frame, yet the component still goes through that whole frame
    // before it is removed.
    world.Destroy(a);
    world.Step();
    EXPECT_FALSE(refA);
    EXPECT_EQ(object->GetComponent<Recorder>(), b);
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                            "b.LateUpdate", "a.OnDisable", "a.OnDestroy"));

    std::vector<std::string> errors;
    Log::SetListener([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) {
            errors.push_back(line);
        }
    });
    // A transform cannot be destroyed by itself: the request logs one error and changes nothing.
    // The two components left are the transform and "b".
    world.DestroyImmediate(&object->transform());
    Log::SetListener(nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(object->components().size(), 2u);
}

TEST_F(ObjectHooks, RefsGoStaleAndAReusedSlotDoesNotReviveThem) {
    GameObject* first = world.CreateObject("First");
    Ref<GameObject> ref(first);
    Ref<Transform> transform(&first->transform());
    // Read now, because the object cannot be touched after it is destroyed.
    std::uint32_t slot = first->registrySlot();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.get(), first);
    world.DestroyImmediate(first);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
    EXPECT_EQ(ref, nullptr);
    // Going through a stale Ref throws instead of reaching freed memory.
    EXPECT_THROW(ref->name(), MissingObjectError);

    // Objects are made until one lands in the freed slot.
    GameObject* reused = nullptr;
    for (int i = 0; i < 8 && reused == nullptr; ++i) {
        GameObject* candidate = world.CreateObject("Next");
        // The object and its transform each held a slot, and either of the new pair may land in
        // the old object's slot. The loop is bounded so that a registry that does not reuse slots
        // fails the test instead of hanging it.
        if (candidate->registrySlot() == slot || candidate->transform().registrySlot() == slot) {
            reused = candidate;
        }
    }
    ASSERT_NE(reused, nullptr);
    // The slot is occupied again, so a Ref that looked at the slot number alone would now find the
    // wrong object.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
}

TEST_F(ObjectHooks, AwakeThatBuildsChildrenWakesEachOnce) {
    struct Builder : Component {
        Journal* journal = nullptr;
        void Awake() override {
            journal->Add("p.Awake");
            // The root already counts as active here, so the child's recorder wakes inside
            // AddComponent. When the wake of the root's tree later comes to this child, it must
            // not wake it again.
            GameObject* child = world().CreateObject("Child", &gameObject());
            child->AddComponent<Recorder>(journal, "c");
        }
        void OnEnable() override { journal->Add("p.OnEnable"); }
    };
    GameObject* root = world.CreateObject("Root");
    root->SetActive(false);
    // The root is inactive, so Awake waits until the journal pointer has been set.
    root->AddComponent<Builder>()->journal = &journal;
    root->SetActive(true);
    // The child is complete before "p.OnEnable", because that hook has to wait for the parent's
    // Awake to return.
    EXPECT_THAT(journal.Take(), ElementsAre("p.Awake", "c.Awake", "c.OnEnable", "p.OnEnable"));
    world.Step();
    EXPECT_THAT(journal.Take(), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(ObjectHooks, HooksMayCloneAndToggleOtherObjects) {
    GameObject* prototype = world.CreateObject("Bullet");
    prototype->SetActive(false);
    Add(prototype, "bullet");
    GameObject* gun = world.CreateObject("Gun");
    GameObject* light = world.CreateObject("Light");
    Add(light, "light");
    Recorder* g = Add(gun, "gun");
    g->onUpdate = [prototype](Recorder& self) {
        // The source is inactive, so the clone sleeps until the next line wakes it, in the middle
        // of the Update pass. It takes no part in this frame's LateUpdate.
        GameObject* shot = Instantiate(*prototype);
        shot->SetActive(true);
        self.onUpdate = nullptr;
    };
    // The recorder notes its own hook before running the action, so the nested "light.OnDisable"
    // comes second.
    g->onDisable = [light](Recorder&) { light->SetActive(false); };
    journal.Take();
    world.Step();
    EXPECT_THAT(journal.Take(),
                ElementsAre("light.Start", "gun.Start", "light.Update", "gun.Update",
                            "bullet.OnCloned", "bullet.Awake", "bullet.OnEnable",
                            "light.LateUpdate", "gun.LateUpdate"));
    world.Step();
    EXPECT_EQ(journal.Take().front(), "bullet.Start");
    gun->SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("gun.OnDisable", "light.OnDisable"));
    // Bullet, Gun, Light and the one clone, which was made without a parent.
    EXPECT_EQ(world.roots().size(), 4u);
}

TEST_F(ObjectHooks, HookExceptionIsReportedAndTheFrameGoesOn) {
    GameObject* object = world.CreateObject("Level");
    Recorder* a = Add(world.CreateObject("Agent", object), "a");
    Recorder* b = Add(object, "b");
    // "a" was added first and ticks first, so the update counted by "b" shows that the pass went
    // on after the exception.
    a->onUpdate = [](Recorder&) { throw std::runtime_error("no target"); };
    std::vector<std::string> errors;
    Log::SetListener([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) {
            errors.push_back(line);
        }
    });
    world.Step();
    // Removed before the ASSERT below, which can leave the test while the listener still refers to
    // the local vector.
    Log::SetListener(nullptr);
    EXPECT_EQ(b->updates, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                ::testing::HasSubstr("Update of Recorder on \"Level/Agent\" failed: no target"));
    EXPECT_EQ(world.hookErrorCount(), 1u);
}

// A routine that counts frames until stopped.
Routine CountFrames(int* counter) {
    for (;;) {
        // Counts before waiting, so starting the routine already counts once.
        ++*counter;
        co_await NextFrame{};
    }
}

TEST_F(ObjectHooks, RoutinesStopWhenTheObjectIsDeactivatedOrDestroyed) {
    GameObject* object = world.CreateObject("A");
    Recorder* a = Add(object, "a");
    int frames = 0;
    RoutineHandle handle = a->StartRoutine(CountFrames(&frames));
    ASSERT_TRUE(handle);
    world.Step();
    world.Step();
    // One count from the start itself and one from each of the two frames.
    EXPECT_EQ(frames, 3);

    a->SetEnabled(false); // disabling the component alone does not stop them
    world.Step();
    EXPECT_EQ(frames, 4);

    object->SetActive(false);
    EXPECT_FALSE(world.scheduler().IsRunning(handle));
    // An inactive object refuses new routines: the handle is empty, and the body does not run even
    // up to its first wait, as the unchanged count of 4 shows.
    EXPECT_FALSE(a->StartRoutine(CountFrames(&frames)));
    world.Step();
    EXPECT_EQ(frames, 4);

    object->SetActive(true);
    a->StartRoutine(CountFrames(&frames));
    // Just the new routine runs; activating the object again does not bring back the one stopped
    // earlier.
    EXPECT_EQ(world.scheduler().Count(), 1u);
    world.DestroyImmediate(object);
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

// Destroys the object after a frame, from inside a routine of one of its components.
Routine DestroyLater(GameObject* object) {
    co_await NextFrame{};
    DestroyImmediate(object);
    // Gives the routine a wait after the destruction, the point at which it must end and not be
    // resumed.
    co_await NextFrame{};
}

TEST_F(ObjectHooks, RoutineMayDestroyItsOwnObject) {
    GameObject* object = world.CreateObject("A");
    Recorder* a = Add(object, "a");
    a->StartRoutine(DestroyLater(object));
    journal.Take();
    world.Step();
    // Routines resume between Update and LateUpdate, so the object is gone before its LateUpdate.
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(world.scheduler().Count(), 0u);
    // One more frame, to show that nothing tries to resume the ended routine.
    world.Step();
}

// Switches its own object off, then keeps counting if it is ever resumed.
Routine SwitchOff(GameObject* object, int* counter) {
    // Stops the object's routines while this one is running. It still runs on to its next wait, so
    // the first increment happens and the second does not.
    object->SetActive(false);
    ++*counter;
    co_await NextFrame{};
    ++*counter;
}

TEST_F(ObjectHooks, RoutineThatDeactivatesItsObjectEndsAtItsNextWait) {
    GameObject* object = world.CreateObject("A");
    Recorder* a = Add(object, "a");
    int counter = 0;
    a->onEnable = [&counter](Recorder& self) {
        // OnEnable sees the object active, so routines may start there.
        EXPECT_TRUE(self.StartRoutine(CountFrames(&counter)));
    };
    // The action was set after the first OnEnable had passed, so the object is switched off and on
    // to trigger another.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(counter, 1);
    a->onEnable = nullptr;
    counter = 0;
    // Ends the counting routine from OnEnable, which would otherwise add to the counter and to the
    // scheduler's count.
    a->StopAllRoutines();
    a->StartRoutine(SwitchOff(object, &counter));
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(counter, 1);
    // The routine has ended by the time StartRoutine returns, without waiting for a frame.
    EXPECT_EQ(world.scheduler().Count(), 0u);
    world.Step();
    EXPECT_EQ(counter, 1);
}

TEST_F(ObjectHooks, ShutdownRunsQuitHooksBeforeAnyTeardown) {
    Add(world.CreateObject("A"), "a");
    GameObject* b = world.CreateObject("B");
    Add(b, "b");
    GameObject* sleeping = world.CreateObject("Sleeping", b);
    sleeping->SetActive(false);
    Add(sleeping, "s"); // never awakened: no quit hook, no OnDestroy
    journal.Take();
    // Reaches the awakened components alone, which leaves out "s".
    world.SendApplicationPause(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Pause", "b.Pause"));
    // All quit hooks run first, in the order of waking, so they still find the whole world in
    // place. Teardown then takes one root at a time, finishing B before it disables A.
    world.Shutdown();
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.OnApplicationQuit", "b.OnApplicationQuit", "b.OnDisable",
                            "b.OnDestroy", "a.OnDisable", "a.OnDestroy")); // newest root first
    EXPECT_TRUE(world.isShutDown());
    world.Step(); // nothing left to run
}

} // namespace
} // namespace engine
