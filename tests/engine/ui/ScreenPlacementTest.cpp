#include "UiTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

#include <functional>

using namespace engine;
using engine::testing::UiFixture;

namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

} // namespace

// A marker, a bar above a unit or a progress icon is placed by moving its Transform; the
// rectangle must keep it there instead of putting it back on its anchors at the next pass.
class TransformMoves : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        panel = &Rect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        // Hangs on the panel's right edge, 20 units in.
        icon = &Rect("Icon", &panel->gameObject(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-20, 0}, {20, 20});
        Layout();
    }
    RectTransform& AddRect(const std::string& name, glm::vec2 size) {
        return Rect(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    RectTransform* panel = nullptr;
    RectTransform* icon = nullptr;
};

TEST_F(TransformMoves, AMovedTransformBecomesTheAnchoredPosition) {
    struct Case {
        const char* name;
        std::function<void(TransformMoves&)> change;
        glm::vec2 anchored;    // after a layout pass
        glm::vec2 localCentre; // the icon's local position in the panel
    };
    const std::vector<Case> cases = {
        {"nothing moved", [](TransformMoves&) {}, {-20, 0}, {80, 0}},
        {"local position set",
         [](TransformMoves& t) {
             t.icon->transform().SetLocalPosition({-50, 30, 0});
         },
         {-150, 30},
         {-50, 30}},
        {"world position set",
         [](TransformMoves& t) {
             const glm::vec3 at = t.panel->transform().TransformPoint({10, -10, 0});
             t.icon->transform().SetPosition(at);
         },
         {-90, -10},
         {10, -10}},
        {"moved, then the parent widened: the offset from the anchor holds",
         [](TransformMoves& t) {
             t.icon->transform().SetLocalPosition({70, 30, 0});
             t.panel->SetSizeDelta({300, 100});
         },
         {-30, 30},
         {120, 30}},
        {"moved, then an anchored position set: the setter wins",
         [](TransformMoves& t) {
             t.icon->transform().SetLocalPosition({-50, 30, 0});
             t.icon->SetAnchoredPosition({-5, 5});
         },
         {-5, 5},
         {95, 5}},
        {"moved, then given a new parent: placed by its anchors there",
         [](TransformMoves& t) {
             t.icon->transform().SetLocalPosition({-50, 30, 0});
             RectTransform& other = t.AddRect("Other", {200, 100});
             t.icon->transform().SetParent(other.transform());
         },
         {-20, 0},
         {80, 0}},
    };
    for (const Case& c : cases) {
        icon->transform().SetParent(panel->transform(), false);
        panel->SetSizeDelta({200, 100});
        icon->SetAnchoredPosition({-20, 0});
        Layout();
        c.change(*this);
        Layout();
        Layout();
        ExpectNear(icon->anchoredPosition(), c.anchored, c.name);
        ExpectNear(glm::vec2(icon->transform().localPosition()), c.localCentre, c.name);
    }
}

TEST_F(TransformMoves, TheAnchoredPositionReadsAMoveBeforeAnyPassAndKeepsItsDepth) {
    icon->SetAnchoredPosition3D({-20, 0, 4});
    icon->transform().SetLocalPosition({0, 10, 7});
    // Read at once, as code that moves an icon and then asks where it is does.
    EXPECT_EQ(icon->anchoredPosition3D(), glm::vec3(-100, 10, 7));
    EXPECT_EQ(icon->offsetMin(), glm::vec2(-110, 0));
    Layout();
    EXPECT_EQ(icon->transform().localPosition(), glm::vec3(0, 10, 7));
}

TEST_F(TransformMoves, ACopyIsPlacedByItsAnchorsAndALayoutGroupStillPlacesItsChildren) {
    icon->transform().SetLocalPosition({-50, 30, 0});
    Layout();
    // A copy under another rectangle stands at its anchors there, with the moved offset.
    RectTransform& other = Rect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    GameObject* copy = world.Instantiate(icon->gameObject(), &other.gameObject());
    Layout();
    RectTransform* copyRect = copy->GetComponent<RectTransform>();
    ExpectNear(copyRect->anchoredPosition(), {-150, 30}, "copy");
    ExpectNear(glm::vec2(copy->transform().localPosition()), {-100, 30}, "copy");

    // A row puts a child moved by hand back in its place.
    auto* row = panel->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 0.0f;
    Layout();
    const glm::vec3 placed = icon->transform().localPosition();
    icon->transform().SetLocalPosition(placed + glm::vec3(40, 40, 0));
    Layout();
    EXPECT_EQ(icon->transform().localPosition(), placed);
}

// No pointer at all, so that stepped frames read no outside input.
class NoPointers : public PointerSource {
public:
    void Poll(std::vector<PointerSample>&) override {}
};

// The boss bar shakes and icons glide by tweens of their Transform, in frames with the
// interface's layout passes between the tween steps.
TEST_F(TransformMoves, ShakesAndMovesOfTheTransformShowAndEndWhereTheyShould) {
    ui->SetPointerSource(std::make_unique<NoPointers>());
    world.SetFrameTime(0.1);
    Random::InitState(5);
    const glm::vec3 rest = icon->transform().localPosition();
    Tweens::ShakePosition(icon->transform(), 0.5f, 3.0f, 10, 90.0f, false, true);
    RectTransform& glider = Rect("Glider", &panel->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10});
    Tweens::LocalMove(glider.transform(), {20, 30, 0}, 0.5f);
    float farthest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        world.Step();
        farthest = std::max(farthest, glm::length(icon->transform().localPosition() - rest));
    }
    EXPECT_GT(farthest, 0.1f); // the layout passes did not put it back
    for (int i = 0; i < 3; ++i) {
        world.Step();
    }
    EXPECT_EQ(icon->transform().localPosition(), rest);
    ExpectNear(icon->anchoredPosition(), {-20, 0}, "shaken");
    ExpectNear(glm::vec2(glider.transform().localPosition()), {20, 30}, "glided");
    ExpectNear(glider.anchoredPosition(), {120, 80}, "glided"); // from the lower-left corner
}

// The tap mark and the hit marks are put where the screen was touched: the world point under
// a screen point, on the canvas's plane, whether the canvas is an overlay or faces a camera.
TEST_F(UiFixture, AScreenPointGivesTheWorldPointUnderItOnTheRectanglesPlane) {
    Camera* camera = world.CreateObject("UICamera")->AddComponent<Camera>();
    camera->transform().SetPosition({3, 1, -2});
    camera->transform().SetRotation(glm::quat(glm::vec3(0.1f, 0.4f, 0.0f)));
    for (bool throughCamera : {false, true}) {
        canvas->SetRenderMode(throughCamera ? CanvasRenderMode::ScreenSpaceCamera
                                            : CanvasRenderMode::ScreenSpaceOverlay);
        canvas->SetWorldCamera(throughCamera ? camera : nullptr);
        canvas->SetPlaneDistance(5.0f);
        RectTransform& area = Rect("Area", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& mark =
            Rect("Mark", &area.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        Layout();
        for (glm::vec2 screen : {glm::vec2(40, 600), glm::vec2(180, 320), glm::vec2(300, 20)}) {
            glm::vec3 point;
            ASSERT_TRUE(area.ScreenPointToWorldPoint(screen, point));
            mark.transform().SetPosition(point);
            Layout();
            const char* what = throughCamera ? "camera canvas" : "overlay";
            EXPECT_NEAR(CentreOf(mark).x, screen.x, 0.05f) << what;
            EXPECT_NEAR(CentreOf(mark).y, screen.y, 0.05f) << what;
        }
        world.DestroyImmediate(&area.gameObject());
    }
}

// Check boxes and shop icons hand their button another picture as its target; the tint of
// the button's state goes with it, and the picture left behind shows its own colour again.
TEST_F(UiFixture, ANewTargetGraphicTakesTheTintAndTheOldOneLosesIt) {
    Image& active = Panel("Active", nullptr, {0, 0}, {50, 50});
    Image& inactive = Panel("Inactive", nullptr, {0, 0}, {50, 50});
    auto* button = active.gameObject().AddComponent<Button>();
    button->SetInteractable(false); // fades towards the disabled tint
    const Color disabled = button->colors().disabledColor;

    button->SetTargetGraphic(&inactive);
    EXPECT_EQ(active.tint(), Color::White());
    EXPECT_EQ(inactive.tint(), disabled); // at once, not after a fade
    button->SetInteractable(true);
    button->SetTargetGraphic(&active);
    EXPECT_EQ(active.tint(), button->colors().normalColor);
    EXPECT_EQ(inactive.tint(), Color::White());
}
