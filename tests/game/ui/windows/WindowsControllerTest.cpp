/*
 * Drives the windows controller through showing, hiding, closing, queueing and waiting, and checks
 * the visible stack, the background under it, the window cache and the log. Most tests share the
 * fixture's controller and background; the cross-promotion test builds a world of its own. Hiding
 * keeps a window cached, while closing drops it from the cache at once and destroys its object
 * later, so tests run Frames before they expect the object to be gone. Closing a single window
 * also releases one queued show, which hiding does not.
 */
#include "tests/game/ui/windows/WindowsTestSupport.h"

#include "engine/render/Camera.h"
#include "game/persistence/Settings.h"

#include <optional>

namespace game::testing {
namespace {

using Windows = WindowsFixture;

TEST_F(Windows, StackSortsByZOrderAndLaysTheBackgroundUnderTheTopmost) {
    MainWindow* main = windows->ShowWindow<MainWindow>();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(background->showInProgress()) << "the main window wants no background";
    EXPECT_FALSE(background->hideInProgress()) << "nothing to fade out";

    MenuWindow* menu = windows->ShowWindow<MenuWindow>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"MainWindow", "MenuWindow"}));
    EXPECT_EQ(windows->GetTopmostWindowName(), std::optional<std::string>("MenuWindow"));

    // Siblings draw in index order, so from back to front the layers are the main window at 0, the
    // background at 1 and the menu at 2. The same 2 appears in the log line checked below.
    engine::Transform& bg = windows->background()->transform();
    EXPECT_GT(menu->transform().siblingIndex(), bg.siblingIndex());
    EXPECT_GT(bg.siblingIndex(), main->transform().siblingIndex());
    EXPECT_EQ(bg.siblingIndex() + 1, menu->transform().siblingIndex());
    EXPECT_EQ(windows->background()->anchoredPosition3D(), glm::vec3(0.0f, 0.0f, -8.0f));
    // The offsets push the background 100 units past its anchors on every side.
    EXPECT_EQ(windows->background()->offsetMin(), glm::vec2(-100.0f, -100.0f));
    EXPECT_EQ(windows->background()->offsetMax(), glm::vec2(100.0f, 100.0f));
    EXPECT_TRUE(background->showInProgress());
    EXPECT_TRUE(background->backgroundImage()->enabled());

    EXPECT_TRUE(LogHas(lines, "window show ID=MenuWindow, sibling_index=2"));
    // The hide line lists what is left on the stack after the window has gone, so the menu's line
    // names only the main window and the last one reads EMPTY.
    menu->Hide();
    EXPECT_TRUE(LogHas(lines, "window hide ID=MenuWindow, window_stack= MainWindow"));
    main->Hide();
    EXPECT_TRUE(LogHas(lines, "window hide ID=MainWindow, window_stack= EMPTY"));
}

TEST_F(Windows, ShownLastOnTopAmongEqualZOrders) {
    // Shown in the other order, the lower ZOrder still comes out on top.
    windows->ShowWindow<MenuWindow>();
    // These two share a ZOrder, so between them the order of showing decides, and both slot in
    // beneath the menu that was shown before them.
    windows->ShowWindow<WinWindow>();
    windows->ShowWindow<ConfirmationWindow>(5);
    EXPECT_EQ(VisibleNames(),
              (std::vector<std::string>{"WinWindow", "ConfirmationWindow", "MenuWindow"}));
    windows->CloseWindow<MenuWindow>();
    EXPECT_EQ(windows->GetTopmostWindowName(), std::optional<std::string>("ConfirmationWindow"));
    Window* win = windows->GetWindow<WinWindow>();
    Window* confirmation = windows->GetWindow<ConfirmationWindow>();
    // Closing the menu must not disturb the order of the two that remain.
    EXPECT_LT(win->transform().siblingIndex(), confirmation->transform().siblingIndex());
}

// Whether a tap on the background closes the topmost window.
struct TapCase {
    const char* name;
    // Returning the base pointer lets captureless lambdas for different window classes fit one
    // plain function pointer type.
    Window* (*show)(WindowsController&);
    bool closes;
};

TEST_F(Windows, BackgroundTapClosesOnlyAWindowThatWantsAndAllowsIt) {
    const TapCase cases[] = {
        {"map", [](WindowsController& w) -> Window* { return w.ShowWindow<MapWindow>(); }, true},
        {"win, not closable by background",
         [](WindowsController& w) -> Window* { return w.ShowWindow<WinWindow>(); }, false},
        {"coin counter, closable but without background",
         [](WindowsController& w) -> Window* { return w.ShowWindow<CoinsCounterWindow>(); }, false},
    };
    ClickHandlerMediator* clicker = windows->background()->GetComponent<ClickHandlerMediator>();
    ASSERT_NE(clicker, nullptr);
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The main window lies beneath each case, so a tap that closed more than the topmost
        // window would show up here.
        windows->ShowWindow<MainWindow>();
        Window* top = c.show(*windows);
        ASSERT_NE(top, nullptr);
        // Raises the click event directly, so only the controller's decision is tested and not the
        // hit test.
        clicker->OnClick.Invoke();
        EXPECT_EQ(top->isClosed(), c.closes);
        EXPECT_EQ(windows->IsWindowVisible<MainWindow>(), true) << "only the topmost one goes";
        // Clears the screen for the next case, since a window that refused the tap is still
        // visible.
        windows->HideVisibleStack();
        EXPECT_FALSE(windows->HasAnyVisible());
        // Lets a window closed by the tap be destroyed before the next case begins.
        Frames(1);
    }
    // An empty screen: a tap does nothing.
    clicker->OnClick.Invoke();
}

TEST_F(Windows, RealTapOnTheBackgroundReachesTheManager) {
    MapWindow* map = windows->ShowWindow<MapWindow>();
    ASSERT_NE(map, nullptr);
    // The map's own rectangle carries no graphic, so the tap falls through to the background.
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    // No frame runs between the show and the tap, so the layout is brought up to date by hand
    // before the pointer is matched against rectangles.
    ui.UpdateLayout();
    // Press and release at the same point, handed over in two separate passes, make up one click.
    const engine::PointerSample down{0, {180.0f, 320.0f}, true, true, false};
    const engine::PointerSample up{0, {180.0f, 320.0f}, false, false, true};
    ui.ProcessPointers(std::span<const engine::PointerSample>(&down, 1));
    ui.ProcessPointers(std::span<const engine::PointerSample>(&up, 1));
    EXPECT_TRUE(map->isClosed());
}

TEST_F(Windows, HidingTheLastBackgroundWindowFadesTheBackgroundOut) {
    MapWindow* map = windows->ShowWindow<MapWindow>();
    // Half a second is enough for a whole fade with the times used here, and the full alpha is
    // 0.75, not the 0.5 set in the background's own tests.
    Frames(30);
    EXPECT_FLOAT_EQ(background->backgroundImage()->color().a, 0.75f);
    map->Hide();
    EXPECT_TRUE(background->hideInProgress());
    Frames(30);
    EXPECT_FALSE(background->backgroundImage()->enabled());
    EXPECT_FLOAT_EQ(background->backgroundImage()->color().a, 0.0f);
}

TEST_F(Windows, HidingWithAQueuedShowWaitingLeavesTheBackgroundAlone) {
    MapWindow* map = windows->ShowWindow<MapWindow>();
    Frames(30);
    windows->ShowAfter<MenuWindow>();
    EXPECT_EQ(windows->queuedCount(), 1u);
    // The queued menu will want the background too, so it stays at full alpha, unlike in the test
    // above where nothing waits and the same hide starts a fade-out.
    map->Hide();
    EXPECT_FALSE(background->hideInProgress());
    EXPECT_FLOAT_EQ(background->backgroundImage()->color().a, 0.75f);
    EXPECT_FALSE(windows->IsWindowVisible<MenuWindow>()) << "hiding never releases the queue";
}

TEST_F(Windows, QueuedShowWaitsForAClosedWindowNotAHiddenOne) {
    MainWindow* main = windows->ShowWindow<MainWindow>();
    windows->ShowAfter<MenuWindow>();
    // The argument 40 is kept with the queued show and reaches the window only on release, two
    // closes later.
    windows->ShowAfter<ConfirmationWindow>(40);
    EXPECT_FALSE(windows->IsWindowVisible<MenuWindow>());
    EXPECT_EQ(windows->queuedCount(), 2u);

    // Hiding empties the screen, yet both shows stay queued. It takes the Close below to release
    // the first.
    main->Hide();
    EXPECT_FALSE(windows->IsWindowVisible<MenuWindow>());
    main->Show();
    main->Close();
    EXPECT_TRUE(windows->IsWindowVisible<MenuWindow>());
    EXPECT_EQ(windows->queuedCount(), 1u) << "one closed window releases one show";

    // The queue runs first in, first out: closing the menu releases the confirmation that was
    // queued after it.
    windows->CloseWindow<MenuWindow>();
    ConfirmationWindow* confirmation = windows->GetWindow<ConfirmationWindow>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->IsVisible());
    EXPECT_EQ(confirmation->prices, std::vector<int>{40});
    EXPECT_EQ(windows->queuedCount(), 0u);
}

TEST_F(Windows, ShowAfterShowsAtOnceOnAnEmptyScreenAndCallsBackOnClose) {
    int afterClose = 0;
    // With nothing visible the show runs inside this call, so the window and its arguments can be
    // checked without running a frame. The last argument is called once the window has closed.
    windows->ShowAfter<RewardWindow>(7, 3, [&](Window&) { ++afterClose; });
    RewardWindow* reward = windows->GetWindow<RewardWindow>();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->IsVisible());
    EXPECT_EQ(reward->shown, (std::vector<int>{7, 3}));
    reward->Close();
    EXPECT_EQ(afterClose, 1);

    windows->ShowWindow<MainWindow>();
    windows->ShowAfter<RewardWindow>(1, 2, [&](Window&) { ++afterClose; });
    // A queued show does not even create its window, so the lookup finds nothing until the
    // release. The earlier reward window left the cache when it closed.
    EXPECT_EQ(windows->GetWindow<RewardWindow>(), nullptr) << "queued behind the main window";
    windows->CloseWindow<MainWindow>();
    ASSERT_NE(windows->GetWindow<RewardWindow>(), nullptr);
    windows->CloseWindow<RewardWindow>();
    EXPECT_EQ(afterClose, 2);
}

TEST_F(Windows, ShowAfterWithAnActionAlwaysQueues) {
    // This form takes an action instead of window arguments. It queues even on an empty screen,
    // and the action gets the window when the show is released.
    windows->ShowAfter<ConfirmationWindow>([](ConfirmationWindow& w) { w.prices.push_back(-1); });
    EXPECT_FALSE(windows->HasAnyVisible());
    EXPECT_EQ(windows->queuedCount(), 1u);

    // Any closed window releases the queue, so a map shown and closed on the spot is enough to
    // bring up the confirmation.
    windows->ShowWindow<MapWindow>()->Close();
    ConfirmationWindow* confirmation = windows->GetWindow<ConfirmationWindow>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->IsVisible());
    EXPECT_EQ(confirmation->prices, std::vector<int>{-1});
    EXPECT_TRUE(LogHas(errors, "ShowAfter invoke"));
}

TEST_F(Windows, CacheKeepsAWindowUntilItIsClosed) {
    MenuWindow* first = windows->GetOrCreateWindow<MenuWindow>();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsVisible()) << "a created window waits to be shown";
    EXPECT_EQ(first->name(), "MenuWindow") << "a window takes the name of its type";
    EXPECT_EQ(windows->GetOrCreateWindow<MenuWindow>(), first);

    // The reference turns false when its object is destroyed, which a raw pointer could not tell.
    engine::Ref<MenuWindow> old(first);
    first->Show();
    first->Hide();
    EXPECT_EQ(windows->GetOrCreateWindow<MenuWindow>(), first) << "hiding keeps it";
    first->Close();
    // The cache forgets the window inside Close, while the object itself lives on until the frame
    // below.
    EXPECT_EQ(windows->GetWindow<MenuWindow>(), nullptr);
    Frames(1);
    EXPECT_FALSE(old) << "a closed window is destroyed";
    MenuWindow* second = windows->GetOrCreateWindow<MenuWindow>();
    ASSERT_NE(second, nullptr);
    // A freed address may be handed out again, so comparing raw pointers could call two different
    // windows equal. The references are compared instead.
    EXPECT_NE(engine::Ref<MenuWindow>(second), old);
}

TEST_F(Windows, CacheIsKeyedByTheRequestedType) {
    ControlWindow* byBase = windows->GetOrCreateWindow<ControlWindow>();
    // The concrete class is a second key, so it gets a window of its own although the one cached
    // under the base is a HoldControlWindow as well.
    HoldControlWindow* byClass = windows->GetOrCreateWindow<HoldControlWindow>();
    ASSERT_NE(byBase, nullptr);
    ASSERT_NE(byClass, nullptr);
    EXPECT_NE(static_cast<ControlWindow*>(byClass), byBase);
    EXPECT_NE(dynamic_cast<HoldControlWindow*>(byBase), nullptr)
        << "built from the concrete template";
    // The name follows the requested type, not the class of the template it was built from.
    EXPECT_EQ(byBase->name(), "ControlWindow");
    EXPECT_EQ(windows->GetWindow<ControlWindow>(), byBase);

    // A window asked for by its base must leave the cache when it closes, or the next request
    // would be handed the destroyed one.
    byBase->Close();
    Frames(1);
    ControlWindow* fresh = windows->GetOrCreateWindow<ControlWindow>();
    ASSERT_NE(fresh, nullptr);
    fresh->Show();
    EXPECT_TRUE(fresh->IsVisible());
    EXPECT_EQ(windows->GetOrCreateWindow<HoldControlWindow>(), byClass);

    // The search takes the first template that is a T: a MainWindow request gets the plain one.
    MainWindow* main = windows->GetOrCreateWindow<MainWindow>();
    ASSERT_NE(main, nullptr);
    // typeid on the dereferenced pointer gives the dynamic type, so a derived window such as
    // BigMainWindow would fail here, while a dynamic_cast would let it pass.
    EXPECT_EQ(typeid(*main), typeid(MainWindow));
}

TEST_F(Windows, WindowDestroyedFromOutsideLeavesStackAndCache) {
    windows->ShowWindow<MainWindow>();
    MapWindow* map = windows->ShowWindow<MapWindow>();
    // This goes round Hide and Close, so the controller has to drop the window from stack and
    // cache without their help, and at once, as no frame runs before the checks. The map pointer
    // dangles from here on.
    engine::DestroyImmediate(&map->gameObject());
    EXPECT_EQ(VisibleNames(), std::vector<std::string>{"MainWindow"});
    EXPECT_EQ(windows->GetTopmostWindowName(), std::optional<std::string>("MainWindow"));
    MapWindow* fresh = windows->ShowWindow<MapWindow>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsVisible());
    EXPECT_EQ(windows->ReportWindowStack(), "MainWindow, MapWindow");
}

TEST_F(Windows, MissingTemplateIsAnErrorAndCachesNothing) {
    EXPECT_EQ(windows->GetOrCreateWindow<MissingWindow>(), nullptr);
    EXPECT_TRUE(LogHas(errors, "Failed to create window TYPE={MissingWindow}"));
    EXPECT_EQ(windows->GetWindow<MissingWindow>(), nullptr);
    // A failed show returns null instead of throwing, so callers must check the result before
    // using it.
    EXPECT_EQ(windows->ShowWindow<MissingWindow>(), nullptr);
    windows->CloseWindow<MissingWindow>(); // nothing to close
}

TEST_F(Windows, ArgumentsReachAVisibleWindowWithoutShowingItAgain) {
    int shows = 0;
    ConfirmationWindow* confirmation = windows->GetOrCreateWindow<ConfirmationWindow>();
    // The first argument is only an address that identifies the listener; the local counter serves
    // well.
    confirmation->OnShow.Add(&shows, [&](Window&) { ++shows; });
    windows->ShowWindow<MapWindow>();
    windows->ShowWindow<ConfirmationWindow>(10);
    const std::vector<std::string> stack = VisibleNames();
    // The window is already visible, so the call only passes on its argument: prices grows from 10
    // to 10, 20, while OnShow is not raised again and the stack keeps its order.
    windows->ShowWindow<ConfirmationWindow>(20);
    EXPECT_EQ(confirmation->prices, (std::vector<int>{10, 20}));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(VisibleNames(), stack);
}

TEST_F(Windows, WindowEventsAndTheHidingList) {
    std::vector<std::string> events;
    MapWindow* map = windows->GetOrCreateWindow<MapWindow>();
    map->OnShow.Add(&events, [&](Window&) { events.push_back("show"); });
    map->OnHide.Add(&events, [&](Window&) { events.push_back("hide"); });
    map->OnClose.Add(&events, [&](Window&) { events.push_back("close"); });
    map->OnAfterClose.Add(&events, [&](Window&) { events.push_back("after close"); });

    map->Show();
    // Each call is made twice in a row to show that a repeat raises no event.
    map->Show();
    EXPECT_TRUE(windows->ThereIsNoHidingWindows());
    map->Hide();
    map->Hide();
    // A hidden window stays on the hiding list until it is shown again or cleared away.
    EXPECT_EQ(windows->hidingWindows(), std::vector<Window*>{map});
    map->Show();
    EXPECT_TRUE(windows->ThereIsNoHidingWindows()) << "shown again, it is no longer hiding";
    map->Close();
    map->Close();
    // Seven calls give six events. The repeated Show, Hide and Close add none, while the first
    // Close of the visible window adds three: it hides, closes and, with no animation to wait for,
    // reports after close within the same call.
    EXPECT_EQ(events,
              (std::vector<std::string>{"show", "hide", "show", "hide", "close", "after close"}));
    EXPECT_TRUE(windows->ThereIsNoHidingWindows()) << "cleared away";
    // The pointer is still good because no frame has run since the close.
    EXPECT_FALSE(map->IsVisible());
}

TEST_F(Windows, AnimatedWindowIsClearedOnceItsAnimationEndsHidden) {
    AnimatedWindow* window = windows->ShowWindow<AnimatedWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->animator(), nullptr);
    int afterClose = 0;
    window->OnAfterClose.Add(&afterClose, [&](Window&) { ++afterClose; });
    engine::Ref<AnimatedWindow> ref(window);

    windows->StartRoutine(windows->WaitForWindowStay(*window));
    // Gives the opening animation time to finish, so that the window rests in its stay state at
    // full alpha.
    Frames(30);
    EXPECT_TRUE(window->IsWindowStay()) << window->animator()->GetCurrentStateName(0) << " "
                                        << (window->animator()->controller() != nullptr);
    EXPECT_NEAR(window->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f, 1e-4f);

    bool waited = false;
    // The captures live in the closure object, not in the coroutine, so the lambda needs a name
    // that outlives the routine. Calling a temporary one would leave the routine with dangling
    // references.
    auto wait = [&]() -> engine::Routine {
        co_await windows->CloseWindowAndWait<AnimatedWindow>();
        waited = true;
    };
    windows->StartRoutine(wait());
    // Closing splits in two here. The closed flag, visibility and the raycaster change at once,
    // while OnAfterClose, the waiting routine and the destruction hold off until the animation has
    // ended.
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(afterClose, 0) << "still fading out";
    EXPECT_TRUE(window->gameObject().activeSelf()) << "the animation hides it, not its object";
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(window->GetComponent<engine::Raycaster>()->enabled())
        << "a fading window lets the pointer through";
    // The animator needs a few frames to enter the hiding state, and three are too few to finish
    // it.
    Frames(3);
    EXPECT_TRUE(window->IsWindowHiding());
    EXPECT_FALSE(waited);
    Frames(30);
    EXPECT_EQ(afterClose, 1);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(ref);
}

// Which screens count as only the main screen being up.
TEST_F(Windows, EtherIsFreeOnlyForTheMainScreen) {
    // An empty screen counts as free, and so does the coin counter beside the main window. The
    // menu does not.
    EXPECT_TRUE(windows->EtherIsFree());
    windows->ShowWindow<MainWindow>();
    windows->ShowWindow<CoinsCounterWindow>();
    EXPECT_TRUE(windows->EtherIsFree());
    windows->ShowWindow<MenuWindow>();
    EXPECT_FALSE(windows->EtherIsFree());
    windows->CloseWindow<MenuWindow>();
    // The plain main window has to go first, or it alone would make the next check pass.
    windows->CloseWindow<MainWindow>();
    windows->ShowWindow<BigMainWindow>();
    EXPECT_TRUE(windows->EtherIsFree()) << "a class derived from the main window counts";
    EXPECT_FALSE(windows->IsWindowVisible<MainWindow>()) << "visibility asks for the exact class";
    // HasAnyOf compares exact classes as well: the visible BigMainWindow matches its own type but
    // not MainWindow.
    EXPECT_TRUE(windows->HasAnyOf({typeid(BigMainWindow), typeid(MapWindow)}));
    EXPECT_FALSE(windows->HasAnyOf({typeid(MainWindow), typeid(MapWindow)}));
}

TEST_F(Windows, WaitRoutines) {
    bool shown = false;
    bool timedOut = false;
    bool closed = false;
    auto waitClose = [&]() -> engine::Routine {
        co_await windows->WaitForWindowThenWaitForClose<MapWindow>();
        closed = true;
    };
    auto waitTime = [&]() -> engine::Routine {
        co_await windows->WaitForWindowForTime<WinWindow>(0.25f);
        timedOut = true;
    };
    // Both waits start before their windows exist. The first waits for the map to appear and then
    // to close; the second gives up after 0.25 s, as no WinWindow is shown in that time.
    windows->StartRoutine(waitClose());
    windows->StartRoutine(waitTime());
    windows->StartRoutine(windows->ShowWithDelay<MapWindow>(0.5f));
    ASSERT_NE(windows->GetWindow<MapWindow>(), nullptr) << "made at once, shown later";
    // 20 frames are about 0.33 s, past the 0.25 s limit but short of the 0.5 s delay.
    Frames(20);
    EXPECT_TRUE(timedOut);
    EXPECT_FALSE(windows->GetWindow<MapWindow>()->IsVisible());
    // 35 frames in all, about 0.58 s, so the delayed show has happened.
    Frames(15);
    shown = windows->GetWindow<MapWindow>()->IsVisible();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(closed);
    windows->CloseWindow<MapWindow>();
    Frames(2);
    EXPECT_TRUE(closed);

    // Waiting for a window that comes in time, then for its close.
    bool confirmed = false;
    auto waitBoth = [&]() -> engine::Routine {
        co_await windows->WaitForWindowForTimeThenWaitForClose<WinWindow>(1.0f);
        confirmed = true;
    };
    windows->StartRoutine(waitBoth());
    Frames(5);
    // Shown after 5 frames, well within the limit of one second, so the wait moves on to the close
    // and must not end while the window is open.
    WinWindow* win = windows->ShowWindow<WinWindow>();
    Frames(5);
    EXPECT_FALSE(confirmed);
    win->Close();
    Frames(1);
    EXPECT_TRUE(confirmed);

    // Nothing cached: the close waits end at once.
    bool immediate = false;
    auto none = [&]() -> engine::Routine {
        co_await windows->WaitForWindowClose<WinWindow>();
        co_await windows->CloseWindowAndWait<WinWindow>();
        immediate = true;
    };
    windows->StartRoutine(none());
    // No frame has run: StartRoutine carries the routine on until it first suspends, and with
    // nothing cached neither wait does.
    EXPECT_TRUE(immediate);
}

TEST_F(Windows, StoppedCloseWaitLeavesNoListenerBehind) {
    MapWindow* map = windows->ShowWindow<MapWindow>();
    engine::RoutineHandle handle = windows->StartRoutine(windows->WaitForWindowClose<MapWindow>());
    // The map stays open during this frame, so the wait is suspended and listening when it is
    // stopped.
    Frames(1);
    windows->StopRoutine(handle);
    map->Close(); // would call into the freed wait if it had stayed subscribed
    Frames(1);
}

TEST_F(Windows, CloseWithDelayAndShowAfterRender) {
    MapWindow* map = windows->ShowWindow<MapWindow>();
    engine::Ref<MapWindow> ref(map);
    map->CloseWithDelay(0.2f);
    // The delay of 0.2 s is 12 frames: 6 fall short of it, and 16 in all go past it.
    Frames(6);
    EXPECT_FALSE(map->isClosed());
    Frames(10);
    EXPECT_FALSE(ref) << "closed and gone";
    EXPECT_EQ(windows->GetWindow<MapWindow>(), nullptr);

    WinWindow* win = windows->GetOrCreateWindow<WinWindow>();
    windows->StartRoutine(windows->ShowAfterRender(*win));
    EXPECT_TRUE(win->IsVisible()) << "a window that is not rendering is shown at once";
}

TEST_F(Windows, CloseVisibleStackClosesWithoutReleasingTheQueue) {
    windows->ShowWindow<MainWindow>();
    windows->ShowWindow<MapWindow>();
    windows->ShowAfter<MenuWindow>();
    // Closing one window would release the queued menu. Closing the whole stack must leave it
    // waiting, though both windows really close and leave the cache.
    windows->CloseVisibleStack();
    EXPECT_FALSE(windows->HasAnyVisible());
    EXPECT_EQ(windows->GetWindow<MapWindow>(), nullptr);
    EXPECT_EQ(windows->queuedCount(), 1u);
    EXPECT_FALSE(windows->IsWindowVisible<MenuWindow>());
}

TEST_F(Windows, CanvasGoesThroughTheInterfaceCameraWhenThereIsOne) {
    EXPECT_EQ(windows->Canvas()->sortingOrder(), 10);
    EXPECT_FLOAT_EQ(windows->Canvas()->planeDistance(), 1.0f);
    EXPECT_EQ(windows->Canvas()->renderMode(), engine::CanvasRenderMode::ScreenSpaceOverlay)
        << "no main camera in this world";

    // The cameras are made after the fixture has set up the controller, so Init has to run again
    // to find them. The interface camera is a child of the tagged main one.
    engine::GameObject* main = world.CreateObject("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<engine::Camera>();
    engine::Camera* uiCamera = world.CreateObject("UICamera", main)->AddComponent<engine::Camera>();
    windows->Init();
    EXPECT_EQ(windows->Canvas()->renderMode(), engine::CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(windows->Canvas()->worldCamera(), uiCamera);

    // Initialising again keeps one background tap handler.
    MapWindow* map = windows->ShowWindow<MapWindow>();
    MenuWindow* menu = windows->ShowWindow<MenuWindow>();
    // Had the second Init added another handler, this one click would close the map and then the
    // menu behind it.
    windows->background()->GetComponent<ClickHandlerMediator>()->OnClick.Invoke();
    EXPECT_TRUE(map->isClosed()) << "the map stacks in front of the menu";
    EXPECT_FALSE(menu->isClosed()) << "one tap closes one window";
}

// A video view that counts what the window asks of it.
struct VideoView : ICrossPromoVideoView {
    int shows = 0;
    int hides = 0;
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

// A window that tells which sounds it was handed.
class SoundingWindow : public ParameterlessWindow {
public:
    std::vector<std::string> sounds;

protected:
    // Records the id instead of playing it, so the test can read which sounds the window asked
    // for.
    void PlaySound(const std::string& id) override { sounds.push_back(id); }
};

TEST(Window, CrossPromotionVideoFollowsTheSettingsFlagAndSoundGoesToTheHook) {
    // No controller manages this window, so the test owns the world and shuts it down itself at
    // the end.
    engine::World world;
    SoundingWindow* window = world.CreateObject("Window")->AddComponent<SoundingWindow>();
    auto video = std::make_shared<VideoView>();
    window->SetVideoMediator(video);
    window->Init();
    // The new object starts out active. Turning it off makes the first Show begin from a hidden
    // window.
    window->gameObject().SetActive(false);

    // The flag is shared by the whole program, so its old value is put back below. The checks in
    // between are EXPECT, which do not leave the test early and skip that.
    const bool before = Settings::CrossPromoIsActive;
    Settings::CrossPromoIsActive = false;
    window->Show();
    EXPECT_EQ(video->shows, 0) << "cross-promotion off";
    window->Hide();
    EXPECT_EQ(video->hides, 1) << "hidden with the window whatever the flag";
    // Changed after Init and between two shows, so the window has to read the flag on every Show.
    Settings::CrossPromoIsActive = true;
    window->Show();
    EXPECT_EQ(video->shows, 1);
    Settings::CrossPromoIsActive = before;
    // Two shows give two sounds, and the Hide between them adds none.
    EXPECT_EQ(window->sounds, (std::vector<std::string>{"window_show", "window_show"}))
        << "only the opening sound is used";
    EXPECT_EQ(window->WindowCloseSfx(), "ui_close");

    // An unmanaged window closes at once.
    int afterClose = 0;
    window->OnAfterClose.Add(&afterClose, [&](Window&) { ++afterClose; });
    // With no controller to wait for, OnAfterClose is raised inside Close itself.
    window->Close();
    EXPECT_EQ(afterClose, 1);
    EXPECT_FALSE(window->IsVisible());
    world.Shutdown();
}

TEST_F(Windows, WindowBaseTemplateBuilds) {
    EXPECT_NO_THROW(engine::Assets::CheckTemplate("Windows/WindowBase"));
    EXPECT_NO_THROW(engine::Assets::CheckTemplate("Windows/WindowsController"));
    // The window set, the animation controller and its clips as well.
    for (const engine::AssetError& fault : engine::Assets::CheckAll()) {
        // Reports each fault as a failure of its own and carries on, so one run lists them all.
        ADD_FAILURE() << fault.what();
    }
}

} // namespace
} // namespace game::testing
