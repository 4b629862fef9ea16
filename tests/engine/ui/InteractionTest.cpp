/*
 * Drives the pointer side of the UI through a fixture that feeds in simulated taps, drags and
 * hovers, then checks what was hit, which handlers ran and what the controls hold. Tests build
 * panels on the fixture's canvas, run a layout pass where positions must be settled, and then send
 * pointer samples at screen points. Hit testing comes first, then the order of pointer events,
 * then the controls built upon them. The coordinates assume a 360 x 640 screen at scale 1, with y
 * growing upwards and the centre at (180, 320).
 */
#include "UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Writes down every pointer event its object takes, by name.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned: it points at the test's local vector and must be set right after the component is
    // added, because Note uses it without a null check.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(gameObject().name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end-drag"); }
};

} // namespace

using HitTesting = UiFixture;

// Every case builds the same two panels under a fresh parent, applies one change and asks what
// lies at (180, 320). Back covers x 80 to 280 and Front x 150 to 250, so the point is inside both
// and only the change decides the answer.
TEST_F(HitTesting, DrawingOrderSwitchesGroupsAndMasksDecideWhatThePointerHits) {
    // Two overlapping panels at the centre (180, 320): "Front" is the later sibling.
    struct Case {
        const char* name;
        std::function<void(Image& back, Image& front, GameObject& parent)> change;
        const char* expected; // the hit object's name, "" for none
    };
    const std::vector<Case> cases = {
        {"later sibling is in front", [](Image&, Image&, GameObject&) {}, "Front"},
        {"sibling order changed",
         [](Image& back, Image&, GameObject&) { back.transform().SetAsLastSibling(); }, "Back"},
        {"raycast target off passes through",
         [](Image&, Image& front, GameObject&) { front.SetRaycastTarget(false); }, "Back"},
        {"inactive front",
         [](Image&, Image& front, GameObject&) { front.gameObject().SetActive(false); }, "Back"},
        {"disabled image", [](Image&, Image& front, GameObject&) { front.SetEnabled(false); },
         "Back"},
        {"group not blocking passes through",
         [](Image&, Image& front, GameObject&) {
             // A group that does not block takes its own object out of hit testing too, not just
             // the children, so the ray goes on to Back.
             front.gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         "Back"},
        {"group not interactable still blocks",
         [](Image&, Image& front, GameObject&) {
             // Being interactable and blocking rays are separate switches: Front would ignore a
             // press, yet it still hides Back from the pointer.
             front.gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
         },
         "Front"},
        {"group above both lets everything through",
         [](Image&, Image&, GameObject& parent) {
             parent.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         ""},
        {"switched-off raycaster",
         [](Image&, Image&, GameObject& parent) {
             // The raycaster sits on the parent, and switching it off hides both panels below from
             // the pointer, though they stay active and visible.
             parent.AddComponent<Raycaster>()->SetEnabled(false);
         },
         ""},
        {"mask cuts the front off",
         [](Image&, Image& front, GameObject& parent) {
             GameObject* mask = parent.world().CreateObject("Mask", &parent);
             RectTransform& rt = RectOf(*mask);
             rt.SetAnchoredPosition({-100, 0});
             rt.SetSizeDelta({50, 50});
             mask->AddComponent<RectMask>();
             front.transform().SetParent(mask->transform(), false);
         },
         "Back"},
    };
    for (const Case& c : cases) {
        GameObject& parent = Rect(std::string("Parent ") + c.name).gameObject();
        // Stretched over the canvas, the parent shares its centre, so the panels' offsets count
        // from the screen centre.
        RectOf(parent).Stretch();
        Image& back = Panel("Back", &parent, {0, 0}, {200, 200});
        Image& front = Panel("Front", &parent, {20, 0}, {100, 100});
        c.change(back, front, parent);
        Layout();
        GameObject* hit = ui->RaycastTop({180, 320});
        // No hit gives a null pointer, which is turned into the empty string so that one
        // comparison serves both outcomes.
        EXPECT_EQ(hit ? hit->name() : std::string(), c.expected) << c.name;
        // Destroyed at once, so that these panels are not still lying under the point when the
        // next case casts its ray.
        world.DestroyImmediate(&parent);
    }
}

// Both panels lie over the screen centre but on different canvases, so sibling order cannot settle
// which is in front. The popup's sorting order is moved from above the fixture's canvas to below
// it, and the top hit must swap.
TEST_F(HitTesting, CanvasesAreTestedFrontToBackBySortingOrder) {
    Image& low = Panel("Low", nullptr, {0, 0}, {100, 100});
    GameObject* second = world.CreateObject("Popup Canvas");
    Canvas* popup = second->AddComponent<Canvas>();
    popup->SetSortingOrder(5);
    Image& high = Panel("High", second, {0, 0}, {100, 100});
    Layout();
    EXPECT_EQ(ui->RaycastTop({180, 320}), &high.gameObject());
    // The full list runs from front to back, so the panel on the lower canvas comes second.
    const auto hits = ui->RaycastAll({180, 320});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].graphic, &low);
    // The new order counts for the very next raycast; no layout pass is run in between.
    popup->SetSortingOrder(-1);
    EXPECT_EQ(ui->RaycastTop({180, 320}), &low.gameObject());
    // Low covers x 130 to 230 and y 270 to 370, so a point near the corner of the screen meets
    // nothing.
    EXPECT_EQ(ui->RaycastTop({10, 10}), nullptr);
}

using PointerEvents = UiFixture;

// The recorder sits on the panel while the child on top is what the ray hits, so each expected
// entry also proves that the event climbed to the nearest object able to handle it. The log is
// cleared between the steps, but the pointer's hover state carries over from one step to the next.
TEST_F(PointerEvents, HandlersHearEnterDownUpClickAndDragsInOrder) {
    std::vector<std::string> log;
    Image& panel = Panel("Panel", nullptr, {0, 0}, {200, 200});
    panel.gameObject().AddComponent<Recorder>()->log = &log;
    Image& child = Panel("Child", &panel.gameObject(), {0, 0}, {50, 50});
    (void)child; // no handler: events go up to the panel

    // The three flags mean pressed in this sample, held down, and released in this sample.
    // Starting outside the panel makes the next sample a real move inwards, which is what raises
    // the enter event.
    Pointer({10, 10}, false, false, false);
    Pointer({180, 320}, false, false, false); // hover in
    Tap({180, 320});
    EXPECT_EQ(log,
              (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}));
    log.clear();

    // The path ends at x 230, still inside the panel's 80 to 280, so no exit is logged. The log
    // has ten entries: down, begin-drag, five drags, then up, click and end-drag. That is why the
    // tail is checked by counting back from the end.
    Drag({180, 320}, {230, 320});
    EXPECT_EQ(log.front(), "Panel:down");
    EXPECT_EQ(log[1], "Panel:begin-drag");
    // Ties the test to the default number of moves the fixture's Drag makes; changing that default
    // changes this count.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:drag"), 5);
    EXPECT_EQ(log[log.size() - 3], "Panel:up");
    EXPECT_EQ(log[log.size() - 2], "Panel:click"); // the same object took the drag
    EXPECT_EQ(log.back(), "Panel:end-drag");
    log.clear();

    // Released elsewhere: up, but no click; leaving: exit.
    Pointer({180, 320}, true, true, false);
    // The jump and the release come in one sample. The hover is brought up to date first, so exit
    // is logged before up, and up still goes to the panel that took the press. No enter precedes
    // the down, since the pointer was already over the panel after the drag.
    Pointer({10, 10}, false, false, true);
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:exit", "Panel:up"}));
}

// Sends raw samples instead of using the fixture's helpers, so that the pointer id can be chosen.
// A finger has no hover before it lands: the press itself must raise enter before down, and the
// lift must raise up and then exit although the position has not changed.
TEST_F(PointerEvents, TriggersHoldListenersAndATouchLeavesWhenLifted) {
    Image& panel = Panel("Panel", nullptr, {0, 0}, {100, 100});
    auto* trigger = panel.gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> log;
    const auto note = [&](const char* what) {
        // The literal's address is captured by value, since the parameter is gone once note
        // returns; the log is captured by reference and outlives the trigger's use of it. For
        // pointer 3 the entry becomes "enter3", which also checks the id.
        return [&log, what](PointerEventData& e) {
            log.push_back(what + std::to_string(e.pointerId));
        };
    };
    trigger->AddListener(PointerEventType::Enter, this, note("enter"));
    trigger->AddListener(PointerEventType::Down, this, note("down"));
    trigger->AddListener(PointerEventType::Up, this, note("up"));
    trigger->AddListener(PointerEventType::Exit, this, note("exit"));
    Layout();
    const PointerSample press{3, {180, 320}, true, true, false};
    const PointerSample lift{3, {180, 320}, false, false, true};
    ui->ProcessPointers(std::span<const PointerSample>(&press, 1));
    ui->ProcessPointers(std::span<const PointerSample>(&lift, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"enter3", "down3", "up3", "exit3"}));
    // The owner passed to AddListener is the key for removal, so one call drops all four
    // listeners.
    trigger->RemoveListeners(this);
    log.clear();
    // This press would log enter and down again if a listener were left. It is never lifted, so a
    // step added after it would start with pointer 3 still down.
    ui->ProcessPointers(std::span<const PointerSample>(&press, 1));
    EXPECT_TRUE(log.empty());
}

using Controls = UiFixture;

// Follows one button through hover, press and release, then switches it off in two ways: by its
// own flag and by a canvas group. The counters only grow, so an unchanged count after a tap proves
// that the tap was ignored.
TEST_F(Controls, ButtonClicksOnlyWhenInteractableAndTintsByState) {
    Image& image = Panel("Play", nullptr, {0, 0}, {120, 60});
    auto* button = image.gameObject().AddComponent<Button>();
    // With no fade the tint jumps straight to its target, which lets the checks compare colours
    // exactly without advancing time.
    button->colors().fadeDuration = 0.0f;
    int clicks = 0, downs = 0, ups = 0;
    button->onClick.Add(this, [&] { ++clicks; });
    button->onPointerDown.Add(this, [&] { ++downs; });
    button->onPointerUp.Add(this, [&] { ++ups; });

    Pointer({180, 320}, false, false, false);
    EXPECT_EQ(image.tint(), button->colors().highlightedColor);
    Pointer({180, 320}, true, true, false);
    EXPECT_EQ(image.tint(), button->colors().pressedColor);
    // Released over the button that took the press, so it counts as a click as well as an up.
    Pointer({180, 320}, false, false, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    button->SetInteractable(false);
    // The tint changes as soon as the flag does, with no pointer event needed to refresh it.
    EXPECT_EQ(image.tint(), button->colors().disabledColor);
    Tap({180, 320});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);

    // A canvas group above turns it off too, and back on.
    button->SetInteractable(true);
    // The group is on the button's own object. The button's own flag stays true throughout, so the
    // Disabled state below can only come from the group, and lifting the group's flag is enough to
    // bring clicks back.
    auto* group = image.gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({180, 320});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
    group->SetInteractable(true);
    Tap({180, 320});
    EXPECT_EQ(clicks, 2);
}

// Three boxes are centred at x 80, 180 and 280, all at y 320, and share a group that starts with
// the first one on. Taps on the middle box show the group's rule with and without allowSwitchOff.
TEST_F(Controls, TogglesFlipAndAGroupKeepsOneOn) {
    GameObject& parent = Rect("Options").gameObject();
    auto* group = parent.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Image& box =
            Panel("Toggle" + std::to_string(i), &parent, {-100.0f + 100.0f * i, 0}, {40, 40});
        Image& check = Panel("Check", &box.gameObject(), {0, 0}, {30, 30});
        // The mark lies over the middle of its box, where the taps land; out of hit testing, it
        // leaves the box itself as the object hit.
        check.SetRaycastTarget(false);
        auto* toggle = box.gameObject().AddComponent<Toggle>();
        toggle->SetGraphic(&check);
        // Set before joining the group and without an event, so the group receives exactly one
        // toggle that is on.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        toggles.push_back(toggle);
    }
    std::vector<bool> changes;
    toggles[1]->onValueChanged.Add(this, [&](bool on) { changes.push_back(on); });
    Tap({180, 320}); // the middle one
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The mark is shown and hidden by enabling its graphic, so a toggle switched off by the group
    // must have its mark off as well.
    EXPECT_FALSE(toggles[0]->graphic()->enabled());
    EXPECT_TRUE(toggles[1]->graphic()->enabled());
    Tap({180, 320}); // the only one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    // Lifts the rule that one must stay on, so the same tap that was refused above now switches
    // the toggle off and leaves none on.
    group->allowSwitchOff = true;
    Tap({180, 320});
    EXPECT_FALSE(toggles[1]->isOn());
    // Three taps give two events: on, nothing for the refused tap, then off.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // Without a group a toggle just flips.
    toggles[2]->SetGroup(nullptr);
    toggles[2]->SetIsOn(true);
    Tap({280, 320});
    EXPECT_FALSE(toggles[2]->isOn());
}

// Presses are checked by position: a press on the track sets the value from x, while a press on
// the handle keeps the distance to its centre. Later steps build on the value left by earlier
// ones, so their order matters.
TEST_F(Controls, SliderFollowsTrackPressesAndHandleDrags) {
    // A 200-wide slider centred on screen: its track runs from x = 80 to 280.
    Image& track = Panel("Slider", nullptr, {0, 0}, {200, 20});
    auto* slider = track.gameObject().AddComponent<Slider>();
    RectTransform& fillArea =
        Rect("Fill Area", &track.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The slider shows its value by moving the anchors of the fill and the handle inside their
    // areas, which is why both areas stretch over the whole track.
    RectTransform& fill = Rect("Fill", &fillArea.gameObject(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    RectTransform& area = Rect("Handle Area", &track.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& handle = Rect("Handle", &area.gameObject(), {0, 0}, {0, 1}, {0, 0}, {20, 0});
    // The image gives the pointer something to hit on the handle; the handle has no handler, so
    // its events climb to the slider.
    handle.gameObject().AddComponent<Image>();
    slider->SetFillRect(&fill);
    slider->SetHandleRect(&handle);
    // Set before the listener is added, so that nothing the range does to the value can end up in
    // the recorded list.
    slider->SetRange(0, 10);
    std::vector<float> values;
    int downs = 0, ups = 0;
    slider->onValueChanged.Add(this, [&](float v) { values.push_back(v); });
    slider->onPointerDown.Add(this, [&] { ++downs; });
    slider->onPointerUp.Add(this, [&] { ++ups; });

    Tap({230, 320}); // three quarters along the track
    // (230 - 80) / 200 = 0.75 of the track, which is 7.5 in the range 0 to 10.
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    EXPECT_NEAR(fill.anchorMax().x, 0.75f, 1e-4f);
    EXPECT_NEAR(CentreOf(handle).x, 230.0f, 1e-3f);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    // Taken by the handle a little off its centre, it does not jump, then follows the drag.
    Pointer({235, 320}, true, true, false);
    // The handle is 20 wide and centred at 230, so 235 lies on it, 5 to the right of its centre.
    // That offset of 5 is kept for the whole drag.
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    Pointer({255, 320}, false, true, false);
    Pointer({275, 320}, false, true, false);
    Pointer({275, 320}, false, false, true);
    // The pointer at 275 less the offset of 5 puts the handle's centre at 270: (270 - 80) / 200 =
    // 0.95, hence 9.5.
    EXPECT_NEAR(slider->value(), 9.5f, 1e-4f);
    // Past the end it stops at the maximum; whole numbers round.
    Drag({270, 320}, {400, 320});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->SetWholeNumbers(true);
    // (113 - 80) / 200 x 10 = 1.65, which rounds to 2.
    Tap({113, 320});
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    // Values set from code are held in the range as well, and the listener hears the clamped 0
    // rather than -4.
    slider->SetValue(-4);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(values.back(), 0.0f);
    // Not interactable: presses change nothing and raise nothing.
    const std::size_t before = values.size();
    slider->SetInteractable(false);
    Tap({230, 320});
    EXPECT_EQ(values.size(), before);
    // The four are the tap at 230, the press at 235, the drag from 270 and the tap at 113; the tap
    // on the disabled slider adds none.
    EXPECT_EQ(downs, 4);
    // Reversed: the value grows towards the left.
    slider->SetInteractable(true);
    slider->SetDirection(SliderDirection::RightToLeft);
    // 130 is a quarter along from the left, so three quarters from the right: 7.5. Whole numbers
    // are still on, which makes it 8.
    Tap({130, 320});
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
}

// A size of 0.25 makes the handle 50 long on a track of 200, so its lower edge travels 150 and the
// value is that travel as a fraction. The track covers y 220 to 420, and the value 0 puts the
// handle at the bottom.
TEST_F(Controls, ScrollbarMovesInStepsAndByItsHandle) {
    Image& track = Panel("Scrollbar", nullptr, {0, 0}, {20, 200});
    auto* bar = track.gameObject().AddComponent<Scrollbar>();
    RectTransform& area = Rect("Sliding Area", &track.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& handle = Rect("Handle", &area.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    handle.gameObject().AddComponent<Image>();
    bar->SetDirection(SliderDirection::BottomToTop);
    bar->SetHandleRect(&handle);
    bar->SetSize(0.25f);
    Layout();
    EXPECT_NEAR(CentreOf(handle).y, 245.0f, 1e-3f); // the handle spans 220 - 270
    Tap({180, 395});                                // near the top
    // The handle is centred on the press: 395 less half its length puts the lower edge at 370, and
    // (370 - 220) / 150 = 1.
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
    Drag({180, 395}, {180, 345}); // dragged by its handle a quarter of the track down
    // The pointer moves 50 but the handle has only 150 to travel, so the value drops by a third
    // and not by a quarter.
    EXPECT_NEAR(bar->value(), 1.0f - 50.0f / 150.0f, 1e-3f);
    bar->SetNumberOfSteps(3);
    bar->SetValue(0.3f);
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearer to 0.5 than to 0.
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

namespace {

// A clipped list of `count` rows of 40 in a 300 x 200 view centred on screen (y 220 - 420).
struct ListView {
    ScrollView* view;
    RectTransform* content;
    std::vector<Button*> buttons;
};

// Builds the view, its content and the rows, and leaves the layout pass to the caller, so sizes
// are not valid until Layout has run. Objects are made through `rect`, for which both callers pass
// the fixture's own Rect; a null parent gives a top-level object.
ListView MakeList(UiFixture& f, int count, MovementType movement,
                  std::function<RectTransform&(const std::string&, GameObject*)> rect) {
    RectTransform& viewRect = rect("Scroll View", nullptr);
    viewRect.SetSizeDelta({300, 200});
    // The view's own image catches the pointer in places where no row lies.
    viewRect.gameObject().AddComponent<Image>();
    viewRect.gameObject().AddComponent<RectMask>();
    auto* view = viewRect.gameObject().AddComponent<ScrollView>();
    RectTransform& content = rect("Content", &viewRect.gameObject());
    // Hung from the view's top edge with the pivot on that edge, so anchoredPosition().y is 0 at
    // the top of the list and grows as the content moves up. The tests read it as the scroll
    // distance.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto* column = content.gameObject().AddComponent<VerticalLayoutGroup>();
    // The rows are created with a width of 0; the column has to stretch them across, or there
    // would be nothing to tap.
    column->childControlWidth = column->childForceExpandWidth = true;
    // The height follows from the rows: 50 rows of 40 make 2000.
    content.gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    view->SetContent(&content);
    view->movementType = movement;
    ListView list{view, &content, {}};
    for (int i = 0; i < count; ++i) {
        RectTransform& row = rect("Row" + std::to_string(i), &content.gameObject());
        row.SetSizeDelta({0, 40});
        row.gameObject().AddComponent<Image>();
        // A button takes presses and clicks but leaves drags to the view above, which lets the
        // tests tell a scroll from a tap.
        list.buttons.push_back(row.gameObject().AddComponent<Button>());
    }
    (void)f;
    return list;
}

} // namespace

// The whole list is 2000 high in a view of 200. The test scrolls by dragging a row, checks
// clipping for both the pointer and the drawing, then overpulls the elastic top and lets it
// settle.
TEST_F(Controls, ScrollViewDragsClipsAndSpringsBack) {
    ListView list = MakeList(
        *this, 50, MovementType::Elastic,
        [this](const std::string& n, GameObject* p) -> RectTransform& { return Rect(n, p); });
    int clicks = 0;
    for (Button* b : list.buttons) {
        b->onClick.Add(this, [&] { ++clicks; });
    }
    Layout();
    EXPECT_NEAR(list.content->rect().height, 2000.0f, 1e-3f);
    EXPECT_NEAR(list.view->normalizedPosition().y, 1.0f, 1e-4f); // at the top
    // Row 5 (y 180 - 220 below the top) is clipped away: the pointer does not reach it below
    // the view.
    EXPECT_EQ(ui->RaycastTop({180, 200}), nullptr);

    // A drag up by 100 starting on a row moves the list and does not click the row.
    Drag({180, 300}, {180, 400}, 4);
    // The press went to the row's button but the drag was taken by the view, so the release is no
    // click. A panel that takes both still gets its click, as the recorder test shows.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(list.content->anchoredPosition().y, 100.0f,
                1e-3f); // the content stays under the finger
    const auto items = UiSystem::BuildDrawList(*canvas).items;
    const auto clipped =
        std::find_if(items.begin(), items.end(), [](const UiDrawItem& i) { return i.clipped; });
    // Stops the test here if nothing is clipped, because the lines below read through the
    // iterator.
    ASSERT_NE(clipped, items.end());
    // The clip rectangle holds its two corners, so y and w are the bottom and top edges: 220 and
    // 420, those of the view.
    EXPECT_NEAR(clipped->clipRect.y, 220.0f, 1e-3f);
    EXPECT_NEAR(clipped->clipRect.w, 420.0f, 1e-3f);
    Tap({180, 400});
    EXPECT_EQ(clicks, 1); // a plain tap on a row still clicks it

    // Pulled down past the top, the elastic list gives less than the pull and springs back.
    list.view->SetVerticalNormalizedPosition(1.0f);
    // The list must be at rest at the top, so that the pull below is measured from 0.
    list.view->StopMovement();
    Drag({180, 400}, {180, 300}, 4);
    const float pulled = list.content->anchoredPosition().y;
    // Negative means the content has been drawn below its resting place, leaving a gap at the top.
    // The upper bound of 90 for a pull of 100 shows resistance without fixing the exact curve.
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -90.0f);
    // Two seconds in fixed steps of a sixtieth, given by hand so that the result does not hang on
    // real time.
    for (int i = 0; i < 120; ++i) {
        list.view->Advance(1.0f / 60.0f);
    }
    EXPECT_NEAR(list.content->anchoredPosition().y, 0.0f, 0.5f);
}

// Ten rows make 400 of content in a view of 200, so the list can move by 200 at most. The bar and
// the view are checked in both directions: dragging the list moves the bar, and setting the bar
// moves the list.
TEST_F(Controls, ClampedScrollViewStopsAtItsEndsAndDrivesItsScrollbar) {
    ListView list = MakeList(
        *this, 10, MovementType::Clamped,
        [this](const std::string& n, GameObject* p) -> RectTransform& { return Rect(n, p); });
    // The bar covers x 335 to 345, just right of the view's edge at 330, so it does not get in the
    // way of the drags.
    Image& barImage = Panel("Scrollbar", nullptr, {160, 0}, {10, 200});
    auto* bar = barImage.gameObject().AddComponent<Scrollbar>();
    bar->SetDirection(SliderDirection::BottomToTop);
    list.view->SetVerticalScrollbar(bar);
    Layout();
    Drag({180, 400}, {180, 250}, 3);
    EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 0.0f); // no pull past the top
    // Pulls 350 upwards and ends well above the view; the drag goes on outside it, and the content
    // stops at 200.
    Drag({180, 250}, {180, 600}, 6);
    EXPECT_NEAR(list.content->anchoredPosition().y, 200.0f, 1e-3f); // 400 of content in 200
    EXPECT_NEAR(list.view->normalizedPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
    // The bar's size is the visible share of the content, 200 / 400.
    EXPECT_NEAR(bar->size(), 0.5f, 1e-4f);
    bar->SetValue(0.5f);
    // The value 1 is the top, so 0.5 leaves half of the 200 still to scroll: 100.
    EXPECT_NEAR(list.content->anchoredPosition().y, 100.0f, 1e-3f);
}

// Opens the list by tapping the box, chooses the last option, then opens it again and dismisses
// it. Only a real change of value may raise the event, so one entry is expected for the whole run.
TEST_F(Controls, DropdownOpensChoosesAndClosesOnATapOutside) {
    Image& box = Panel("Language", nullptr, {0, 100}, {200, 40});
    auto* dropdown = box.gameObject().AddComponent<Dropdown>();
    RectTransform& label = Rect("Label", &box.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The caption follows the chosen option: it reads "English" once the options are in, because
    // the value starts at 0.
    dropdown->SetCaptionText(label.gameObject().AddComponent<Text>());
    dropdown->AddOptions({"English", "Russian", "Arabic"});
    std::vector<int> changes;
    dropdown->onValueChanged.Add(this, [&](int v) { changes.push_back(v); });
    EXPECT_EQ(dropdown->captionText()->text(), "English");

    Tap({180, 420});
    ASSERT_TRUE(dropdown->isExpanded());
    const auto items = dropdown->items();
    ASSERT_EQ(items.size(), 3u);
    // The list hangs under the control (bottom edge at y 400): items centred at 384, 352, 320.
    EXPECT_NEAR(CentreOf(RectOf(*items[0])).y, 384.0f, 1e-3f);
    EXPECT_NEAR(CentreOf(RectOf(*items[2])).y, 320.0f, 1e-3f);
    // The item's centre is taken from its rectangle, so the tap finds it wherever the list was
    // laid out.
    Tap(CentreOf(RectOf(*items[2])));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText()->text(), "Arabic");
    EXPECT_EQ(changes, std::vector<int>{2});

    world.Step(); // the closed list goes at the end of the frame
    Tap({180, 420});
    ASSERT_TRUE(dropdown->isExpanded());
    Tap({20, 20}); // outside: closes, value kept
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2); // clamped to the last option: unchanged, no event
    EXPECT_EQ(changes.size(), 1u);
}

// Destroys objects from inside their own handlers, while the pointer still counts them as hovered
// or pressed. The references to the destroyed panels and components dangle afterwards, so the test
// checks only through raycasts and by sending further events.
TEST_F(PointerEvents, HandlersMayDestroyWhatThePointerIsOn) {
    // A close button that destroys its window on click, and a panel gone on the press.
    Image& window = Panel("Window", nullptr, {0, 0}, {200, 200});
    Image& close = Panel("Close", &window.gameObject(), {0, 0}, {60, 60});
    auto* button = close.gameObject().AddComponent<Button>();
    GameObject* windowObject = &window.gameObject();
    button->onClick.Add(this, [&] { world.DestroyImmediate(windowObject); });
    Pointer({180, 320}, false, false, false); // hovering: the window and the button are entered
    Tap({180, 320});
    EXPECT_EQ(ui->RaycastTop({180, 320}), nullptr);
    // With the window gone, one more tap shows that nothing remembered from the earlier hover and
    // press is used again.
    Tap({180, 320});

    Image& panel = Panel("Panel", nullptr, {0, 0}, {100, 100});
    auto* trigger = panel.gameObject().AddComponent<EventTrigger>();
    GameObject* panelObject = &panel.gameObject();
    trigger->AddListener(PointerEventType::Down, this,
                         [&](PointerEventData&) { world.DestroyImmediate(panelObject); });
    // The panel dies on the press, so the remaining moves and the release arrive with no object to
    // receive them.
    Drag({180, 320}, {250, 320});
    EXPECT_EQ(ui->RaycastTop({180, 320}), nullptr);
}
