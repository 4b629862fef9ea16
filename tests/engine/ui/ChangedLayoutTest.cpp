// The frame's layout pass lays out only canvases whose tree changed, and the hit test keeps its
// order between changes: whatever moves, appears, disappears or changes its place in the tree
// is laid out and hit where it now is on the very next frame.

#include "UiTestSupport.h"

#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>

using namespace engine;

namespace {

// A rectangle's lower-left and upper-right corners on the screen.
std::pair<glm::vec2, glm::vec2> ScreenRect(const RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    return {rt.WorldToScreenPoint(corners[0]), rt.WorldToScreenPoint(corners[2])};
}

glm::vec2 Centre(const RectTransform& rt) {
    const auto [lo, hi] = ScreenRect(rt);
    return (lo + hi) * 0.5f;
}

// On a 360 x 640 screen: a column (a vertical layout group, 200 x 300, spanning x 80..280 and
// y 270..570) of 100 x 50 panels A, B, C from its top (A at y 520..570, B 470..520, C 420..470)
// and D, inactive; below it an empty row (a horizontal group, 300 x 60 at x 30..330, y 140..200).
// Built in a world of its own, one frame run.
struct Column {
    Column() {
        Screen::SetSize(360, 640);
        GameObject* root = world.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        ui = &UiSystem::Of(world);
        column = &Rect("Column", root, {0, 100}, {200, 300});
        column->gameObject().AddComponent<VerticalLayoutGroup>();
        row = &Rect("Row", root, {0, -150}, {300, 60});
        row->gameObject().AddComponent<HorizontalLayoutGroup>();
        for (const char* name : {"A", "B", "C", "D"}) {
            RectTransform& rt = Rect(name, &column->gameObject(), {0, 0}, {100, 50});
            rt.gameObject().AddComponent<Image>();
            panels.push_back(&rt);
        }
        panels.back()->gameObject().SetActive(false);
        world.Step();
    }
    ~Column() {
        world.Shutdown();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }
    RectTransform& Rect(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
        RectTransform& rt = *world.CreateObject(name, parent)->AddComponent<RectTransform>();
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }
    RectTransform& Of(int i) { return *panels[static_cast<std::size_t>(i)]; }
    GameObject* Object(int i) { return i < 0 ? nullptr : &Of(i).gameObject(); }
    GameObject* TopAt(glm::vec2 p) { return ui->RaycastTop(p); }

    World world;
    UiSystem* ui = nullptr;
    RectTransform* column = nullptr;
    RectTransform* row = nullptr;
    std::vector<RectTransform*> panels;
};

} // namespace

TEST(ChangedLayout, CleanFramesDoNoLayoutWorkAndKeepTheHitOrder) {
    Column t;
    EXPECT_EQ(t.TopAt({130, 545}), t.Object(0));
    const std::uint64_t builds = t.ui->orderBuilds();
    for (int i = 0; i < 3; ++i) {
        t.world.Step();
        EXPECT_EQ(t.ui->UpdateChangedLayout(), 0) << "frame " << i;
        EXPECT_EQ(t.TopAt({130, 495}), t.Object(1));
    }
    EXPECT_EQ(t.ui->orderBuilds(), builds);

    t.Of(0).SetSizeDelta({100, 80}); // one change: its canvas laid out once, then clean again
    EXPECT_EQ(t.ui->UpdateChangedLayout(), 1);
    EXPECT_EQ(t.ui->UpdateChangedLayout(), 0);
    t.Of(0).SetSizeDelta({100, 80}); // the same size again is no change
    EXPECT_EQ(t.ui->UpdateChangedLayout(), 0);
    EXPECT_EQ(t.ui->orderBuilds(), builds); // nor does a size change the order
}

TEST(ChangedLayout, AChangedControlIsLaidOutAndHitWhereItIsOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Column&)> change;
        int panel;        // the panel checked: it is there, and hit at its centre
        glm::vec2 lo, hi; // where it must be on the screen
        glm::vec2 probe;  // another point, and the panel hit there (-1: none)
        int probeHit;
    };
    const std::vector<Case> cases = {
        {"B deactivated: C moves up into its place",
         [](Column& t) { t.Of(1).gameObject().SetActive(false); },
         2,
         {80, 470},
         {180, 520},
         {130, 445},
         -1},
        {"D activated: it takes the place after C",
         [](Column& t) { t.Of(3).gameObject().SetActive(true); },
         3,
         {80, 370},
         {180, 420},
         {130, 445},
         2},
        {"C made the first sibling",
         [](Column& t) { t.Of(2).transform().SetAsFirstSibling(); },
         2,
         {80, 520},
         {180, 570},
         {130, 445},
         1},
        {"A grown: B and C move down",
         [](Column& t) {
             t.Of(0).SetSizeDelta({100, 80});
         },
         1,
         {80, 440},
         {180, 490},
         {130, 495},
         0},
        {"C re-parented into the row",
         [](Column& t) { t.Of(2).transform().SetParent(t.row->transform(), false); },
         2,
         {30, 150},
         {130, 200},
         {130, 445},
         -1},
        {"the column moved left",
         [](Column& t) {
             t.column->SetAnchoredPosition({-60, 100});
         },
         0,
         {20, 520},
         {120, 570},
         {150, 545},
         -1},
        {"a wider screen: the canvas keeps its width, so everything doubles",
         [](Column&) { Screen::SetSize(720, 1280); },
         0,
         {160, 1040},
         {360, 1140},
         {260, 990},
         1},
        {"B's image switched off: the pointer goes through to nothing",
         [](Column& t) { t.Of(1).gameObject().GetComponent<Image>()->SetEnabled(false); },
         0,
         {80, 520},
         {180, 570},
         {130, 495},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Column t;
        c.change(t);
        t.world.Step();
        const auto [lo, hi] = ScreenRect(t.Of(c.panel));
        EXPECT_NEAR(lo.x, c.lo.x, 0.01f);
        EXPECT_NEAR(lo.y, c.lo.y, 0.01f);
        EXPECT_NEAR(hi.x, c.hi.x, 0.01f);
        EXPECT_NEAR(hi.y, c.hi.y, 0.01f);
        EXPECT_EQ(t.TopAt(Centre(t.Of(c.panel))), t.Object(c.panel));
        EXPECT_EQ(t.TopAt(c.probe), t.Object(c.probeHit));
    }
}

TEST(ChangedLayout, ANewTextResizesItsFittedLabelOnTheNextFrame) {
    Column t;
    GameObject* label = t.world.CreateObject("Label", &t.row->gameObject());
    RectOf(*label);
    auto* text = label->AddComponent<Text>();
    text->SetText("1");
    label->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    t.world.Step();
    const float narrow = RectOf(*label).rect().width;
    text->SetText("1 000 000 coins");
    t.world.Step();
    EXPECT_GT(RectOf(*label).rect().width, narrow * 3.0f);
    EXPECT_NEAR(RectOf(*label).rect().width, text->preferredSize().x, 0.01f);
}

TEST(ChangedLayout, TheHitOrderFollowsCanvasOrderGroupsAndRaycasters) {
    Column t;
    // A second overlay over the column's A, first behind, then in front.
    GameObject* over = t.world.CreateObject("Over");
    Canvas* front = over->AddComponent<Canvas>();
    front->SetSortingOrder(-1);
    RectTransform& cover = t.Rect("Cover", over, {-50, 225}, {100, 50});
    cover.gameObject().AddComponent<Image>();
    t.world.Step();
    const glm::vec2 a = Centre(t.Of(0));
    EXPECT_EQ(t.TopAt(a), t.Object(0));
    front->SetSortingOrder(1);
    EXPECT_EQ(t.TopAt(a), &cover.gameObject());

    // A group that lets the pointer through, then a raycaster switched off, then on again.
    CanvasGroup* group = cover.gameObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(t.TopAt(a), t.Object(0));
    group->SetBlocksRaycasts(true);
    Raycaster* raycaster = over->AddComponent<Raycaster>();
    EXPECT_EQ(t.TopAt(a), &cover.gameObject());
    raycaster->SetEnabled(false);
    EXPECT_EQ(t.TopAt(a), t.Object(0));
    raycaster->SetEnabled(true);
    over->SetActive(false);
    EXPECT_EQ(t.TopAt(a), t.Object(0));
}

TEST(ChangedLayout, TheKeptOrderDrawsAsAFreshWalkOfTheTree) {
    Column t;
    // A mask over part of the column and a fading group on B.
    t.column->gameObject().AddComponent<RectMask>();
    t.column->SetSizeDelta({200, 120}); // cuts C in half
    t.Of(1).gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    t.world.Step();
    const std::vector<UiDrawList> kept = t.ui->BuildDrawLists();
    ASSERT_EQ(kept.size(), 1u);
    const UiDrawList fresh = UiSystem::BuildDrawList(*kept[0].canvas);
    ASSERT_EQ(kept[0].items.size(), fresh.items.size());
    ASSERT_EQ(kept[0].items.size(), 3u);
    for (std::size_t i = 0; i < fresh.items.size(); ++i) {
        SCOPED_TRACE(i);
        const UiDrawItem& k = kept[0].items[i];
        const UiDrawItem& f = fresh.items[i];
        EXPECT_EQ(k.source, f.source);
        EXPECT_EQ(k.clipped, f.clipped);
        EXPECT_EQ(k.clipRect, f.clipRect);
        ASSERT_EQ(k.vertices.size(), f.vertices.size());
        for (std::size_t v = 0; v < k.vertices.size(); ++v) {
            EXPECT_EQ(k.vertices[v].position, f.vertices[v].position);
            EXPECT_EQ(k.vertices[v].color.a, f.vertices[v].color.a);
        }
    }
    EXPECT_TRUE(kept[0].items[2].clipped);
    EXPECT_FLOAT_EQ(kept[0].items[1].vertices[0].color.a, 0.5f);
}
