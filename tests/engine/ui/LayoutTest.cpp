/*
 * Checks where the layout pass puts rectangles, from the canvas scale down to anchors, layout
 * groups and size fitters. The tests describe a rectangle, call Layout and compare its corners in
 * screen pixels, so canvas scale, parent transforms and any camera are all part of the result.
 * Changes take effect on the next Layout, which is why it is called again after each one. Screen y
 * grows upwards, and unless a test changes it the screen is 360 x 640 at scale 1.
 */
#include "UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Compares two opposite corners, lower-left and upper-right, after taking them to the screen, with
// a tolerance of a hundredth of a pixel. It expects an unrotated rectangle: after a half turn
// corner 0 would be the upper-right one, so the rotation test below checks points instead.
void ExpectRect(const RectTransform& rt, glm::vec2 screenMin, glm::vec2 screenMax,
                const char* what) {
    const auto corners = rt.GetWorldCorners();
    const glm::vec2 lo = rt.WorldToScreenPoint(corners[0]);
    const glm::vec2 hi = rt.WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(lo.x, screenMin.x, 0.01f) << what;
    EXPECT_NEAR(lo.y, screenMin.y, 0.01f) << what;
    EXPECT_NEAR(hi.x, screenMax.x, 0.01f) << what;
    EXPECT_NEAR(hi.y, screenMax.y, 0.01f) << what;
}

} // namespace

using CanvasScaling = UiFixture;

// The reference size is 360 x 640. A match of 0 scales by the width ratio, 1 by the height ratio,
// and values between blend the two as powers. The canvas size is the screen divided by the scale:
// 720 x 1600 matched by height gives 1600 / 640 = 2.5, and 720 / 2.5 = 288 wide.
TEST_F(CanvasScaling, ScaleFollowsTheScreenByWidthOrHeight) {
    struct Case {
        int width, height;
        float match;
        float scale;
        // In canvas units, not pixels.
        glm::vec2 canvasSize;
    };
    const Case cases[] = {
        {360, 640, 0.0f, 1.0f, {360, 640}},
        {720, 1280, 0.0f, 2.0f, {360, 640}},
        {720, 1280, 1.0f, 2.0f, {360, 640}},
        {1080, 1920, 0.5f, 3.0f, {360, 640}},
        {720, 1600, 0.0f, 2.0f, {360, 800}},                // tall phone, width kept
        {720, 1600, 1.0f, 2.5f, {288, 640}},                // tall phone, height kept
        {1280, 720, 0.0f, 1280.0f / 360.0f, {360, 202.5f}}, // landscape by width
        {1280,
         720,
         0.5f,
         std::sqrt(1280.0f / 360.0f * 720.0f / 640.0f), // blended on log scale
         {1280.0f / std::sqrt(1280.0f / 360.0f * 720.0f / 640.0f),
          720.0f / std::sqrt(1280.0f / 360.0f * 720.0f / 640.0f)}},
    };
    // The half-matched landscape case has ratios 3.556 and 1.125, whose product is 4, so its scale
    // is 2 and the canvas 640 x 360. A plain average would give about 2.34.
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        // The canvas takes up the new screen size and match only in the layout pass, so this must
        // come after both are set and before anything is read.
        Layout();
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        const UiRect r = canvas->GetComponent<RectTransform>()->rect();
        EXPECT_NEAR(r.width, c.canvasSize.x, 0.01f) << what;
        EXPECT_NEAR(r.height, c.canvasSize.y, 0.01f) << what;
        // The canvas covers the screen exactly.
        ExpectRect(*canvas->GetComponent<RectTransform>(), {0, 0},
                   {static_cast<float>(c.width), static_cast<float>(c.height)}, what.c_str());
    }
}

using RectLayout = UiFixture;

// The size is added to the span between the anchors, and the position is that of the pivot
// measured from the anchors. Off centre, for example: the pivot (0.25, 0.75) of a 40 x 40 box lies
// at (180, 320), so the box starts 10 to its left and 30 below, at (170, 290).
TEST_F(RectLayout, AnchorsPivotsAndOffsetsPlaceRectangles) {
    struct Case {
        const char* name;
        // `size` is a difference from the anchor span, so it can be negative: (-20, -40) on a
        // fully stretched box leaves 340 x 600.
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 screenMin, screenMax; // on the 360 x 640 screen at scale 1
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {130, 295},
         {230, 345}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 40}, {10, 580}, {60, 620}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {30, 30}, {325, 5}, {355, 35}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20},
         {350, 620}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, 580}, {360, 640}},
        {"pivot off centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {40, 40},
         {170, 290},
         {210, 330}},
    };
    for (const Case& c : cases) {
        RectTransform& rt =
            Rect(c.name, nullptr, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        Layout();
        ExpectRect(rt, c.screenMin, c.screenMax, c.name);
    }
    // Offsets read and write the same edges.
    RectTransform& rt = Rect("offsets", nullptr, {0, 0}, {1, 1});
    // With anchors at the screen corners the offsets are margins: the left and bottom edges land
    // at 12 and 34, the right at 360 - 56 = 304 and the top at 640 - 78 = 562.
    rt.SetOffsetMin({12, 34});
    rt.SetOffsetMax({-56, -78});
    Layout();
    EXPECT_NEAR(rt.offsetMin().x, 12, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().y, -78, 1e-4f);
    ExpectRect(rt, {12, 34}, {304, 562}, "offsets");
}

// The child stretches along the parent's bottom edge, 20 narrower than the parent and raised by
// 10. The parent covers (80, 270) to (280, 370), which puts the child at (90, 280) to (270, 300).
// Each later step changes the parent alone.
TEST_F(RectLayout, ChildrenFollowTheirParentAndItsScaleAndRotation) {
    RectTransform& parent = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform& child =
        Rect("Child", &parent.gameObject(), {0, 0}, {1, 0}, {0, 10}, {-20, 20}, {0.5f, 0});
    Layout();
    ExpectRect(child, {90, 280}, {270, 300}, "child");
    // The parent grows: a stretched child follows on the next pass.
    parent.SetSizeDelta({300, 100});
    Layout();
    ExpectRect(child, {40, 280}, {320, 300}, "after resize");
    // Doubling works outwards from the parent's pivot at (180, 320): the child's left edge, 140
    // away, goes to 180 - 280 = -100, and its bottom, 40 below, goes to 240.
    parent.transform().SetLocalScale({2, 2, 1});
    Layout();
    ExpectRect(child, {-100, 240}, {460, 280}, "scaled parent");
    // A half turn about z maps the child onto the mirrored place.
    parent.transform().SetLocalScale({1, 1, 1});
    parent.transform().SetLocalEulerAngles({0, 0, 180});
    Layout();
    glm::vec2 local;
    // The turn about (180, 320) takes the child from y 280 to 300 up to y 340 to 360, so (180,
    // 350) is now inside it and its old place at (180, 290) is not.
    ASSERT_TRUE(child.ScreenPointToLocalPoint({180, 350}, local));
    EXPECT_TRUE(child.rect().Contains(local));
    EXPECT_FALSE(child.ContainsScreenPoint({180, 290}));
    // The z part of the anchored position moves the object along z only.
    child.SetAnchoredPosition3D({0, 10, 5});
    EXPECT_FLOAT_EQ(child.transform().localPosition().z, 5.0f);
}

// At 720 x 1280 both ratios are 2, so the scale is 2 whatever the match. The same conversions are
// then checked through a camera, where the canvas is an object in the world and screen points
// depend on the projection.
TEST_F(RectLayout, ScreenCanvasAndWorldPointsConvertBothWays) {
    Screen::SetSize(720, 1280);
    Layout();
    EXPECT_NEAR(canvas->ScreenToCanvasPoint({720, 1280}).x, 360, 1e-3f);
    EXPECT_NEAR(canvas->ScreenToCanvasPoint({360, 0}).y, 0, 1e-3f);
    const glm::vec2 back = canvas->CanvasToScreenPoint({90, 160});
    EXPECT_NEAR(back.x, 180, 1e-3f);
    EXPECT_NEAR(back.y, 320, 1e-3f);

    // Through a camera: the canvas fills the camera's view at the plane distance.
    GameObject* cameraObject = world.CreateObject("UICamera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(1.0f);
    RectTransform& rt = Rect("Button", nullptr, {0, 0}, {0, 0}, {60, 80}, {40, 40});
    Layout();
    // The canvas is moved to the plane distance in front of the camera and sized to fill the view
    // there, so its corners still fall on the screen corners.
    EXPECT_NEAR(glm::length(canvas->transform().position() - cameraObject->transform().position()),
                1.0f, 1e-4f);
    ExpectRect(*canvas->GetComponent<RectTransform>(), {0, 0}, {720, 1280}, "camera canvas");
    // The button is centred at (60, 80) and covers (40, 60) to (80, 100) in canvas units; the
    // scale of 2 doubles that on the screen.
    ExpectRect(rt, {80, 120}, {160, 200}, "button through the camera");
    EXPECT_TRUE(rt.ContainsScreenPoint({120, 160}));
    EXPECT_FALSE(rt.ContainsScreenPoint({170, 160}));
}

using LayoutGroups = UiFixture;

// Every group covers (80, 270) to (280, 370). Rows run from the left and columns from the top, so
// the vertical numbers count down from 370. Padding is given as left, right, top, bottom.
TEST_F(LayoutGroups, RowsColumnsAndGridsPlaceChildrenWithPaddingAndSpacing) {
    struct Expect {
        glm::vec2 min, max; // screen
    };
    struct Case {
        const char* name;
        std::function<void(GameObject&)> setUp;
        std::vector<glm::vec2> childSizes;
        std::vector<Expect> expected;
    };
    // The group is 200 x 100 with its lower-left corner at (80, 270).
    const std::vector<Case> cases = {
        {"row from the left",
         [](GameObject& g) {
             // Starts at 80 + 10 = 90, and the second child follows at 120 + 4 = 124. Both hang
             // from the top edge less the padding, 370 - 5 = 365.
             auto* h = g.AddComponent<HorizontalLayoutGroup>();
             h->padding = {10, 10, 5, 5};
             h->spacing = 4;
         },
         {{30, 20}, {40, 30}},
         {{{90, 345}, {120, 365}}, {{124, 335}, {164, 365}}}},
        {"row centred",
         [](GameObject& g) {
             // The row is 40 + 10 + 40 = 90 wide, so it starts 45 left of the centre, at 135.
             auto* h = g.AddComponent<HorizontalLayoutGroup>();
             h->childAlignment = TextAnchor::MiddleCenter;
             h->spacing = 10;
         },
         {{40, 20}, {40, 40}},
         {{{135, 310}, {175, 330}}, {{185, 300}, {225, 340}}}},
        {"row sharing the width",
         [](GameObject& g) {
             auto* h = g.AddComponent<HorizontalLayoutGroup>();
             h->padding = {10, 10, 10, 10};
             // Inside the padding there are 180 units for children of 30 and 50. The spare 100 is
             // split evenly, giving 80 and 100, and both take the full height of 80.
             h->childControlWidth = h->childControlHeight = true;
             h->childForceExpandWidth = h->childForceExpandHeight = true;
         },
         {{30, 20}, {50, 20}},
         {{{90, 280}, {170, 360}}, {{170, 280}, {270, 360}}}},
        {"column from the top",
         [](GameObject& g) {
             auto* v = g.AddComponent<VerticalLayoutGroup>();
             v->padding = {5, 5, 10, 10};
             v->spacing = 6;
             v->childAlignment = TextAnchor::UpperRight;
         },
         {{50, 20}, {30, 30}},
         {{{225, 340}, {275, 360}}, {{245, 304}, {275, 334}}}},
        {"grid of three columns",
         [](GameObject& g) {
             // Cells are 40 wide and 10 apart, so columns start every 50 from 85. The fourth child
             // wraps to a second row 35 lower. The children's own size of 1 x 1 is replaced by the
             // cell size.
             auto* grid = g.AddComponent<GridLayoutGroup>();
             grid->cellSize = {40, 30};
             grid->spacing = {10, 5};
             grid->constraint = GridConstraint::FixedColumnCount;
             grid->constraintCount = 3;
             grid->padding = {5, 0, 5, 0};
         },
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {{{85, 335}, {125, 365}},
          {{135, 335}, {175, 365}},
          {{185, 335}, {225, 365}},
          {{85, 300}, {125, 330}}}},
        {"flexible grid fits three columns in 200",
         [](GameObject& g) {
             // Without a column count the width decides: 3 x 60 + 2 x 10 = 200 fits exactly, and a
             // fourth cell would need 270.
             auto* grid = g.AddComponent<GridLayoutGroup>();
             grid->cellSize = {60, 40};
             grid->spacing = {10, 10};
         },
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {{{80, 330}, {140, 370}},
          {{150, 330}, {210, 370}},
          {{220, 330}, {280, 370}},
          {{80, 280}, {140, 320}}}},
    };
    for (const Case& c : cases) {
        RectTransform& group =
            Rect(c.name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        c.setUp(group.gameObject());
        std::vector<RectTransform*> children;
        for (std::size_t i = 0; i < c.childSizes.size(); ++i) {
            children.push_back(&Rect("child" + std::to_string(i), &group.gameObject(), {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {0, 0}, c.childSizes[i]));
        }
        Layout();
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            ExpectRect(*children[i], c.expected[i].min, c.expected[i].max,
                       (std::string(c.name) + " child " + std::to_string(i)).c_str());
        }
        group.gameObject().SetActive(false);
    }
}

// The hidden and the ignored child stand between a and b in sibling order, so b would start at 140
// or further if either took up its 20 plus a gap of 10. The ignored one stays centred in the
// group, where its anchors put it.
TEST_F(LayoutGroups, InactiveAndIgnoredChildrenTakeNoRoom) {
    RectTransform& group = Rect("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    group.gameObject().AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    RectTransform& a = Rect("a", &group.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    RectTransform& hidden =
        Rect("hidden", &group.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    RectTransform& ignored =
        Rect("ignored", &group.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    RectTransform& b = Rect("b", &group.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    hidden.gameObject().SetActive(false);
    ignored.gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    Layout();
    ExpectRect(a, {80, 350}, {100, 370}, "a");
    ExpectRect(b, {110, 350}, {130, 370}, "b comes right after a");
    ExpectRect(ignored, {170, 310}, {190, 330}, "ignored keeps its own place");
}

// The fitter takes its height from the column, and the column from its rows, so the list is sized
// by its content and not by the 10 it starts with. The second half does the same with a text
// label, which must be measured again when its text changes.
TEST_F(LayoutGroups, ContentFittersGrowWithTheirContent) {
    // A column of 50 rows of 30 with spacing 2 and padding 4: the list grows to fit them.
    RectTransform& content = Rect("Content", nullptr, {0, 1}, {1, 1}, {0, 0}, {0, 10}, {0.5f, 1});
    auto* column = content.gameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 2;
    column->padding = {4, 4, 4, 4};
    column->childControlWidth = column->childForceExpandWidth = true;
    auto* fitter = content.gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 50; ++i) {
        Rect("Row" + std::to_string(i), &content.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
             {10, 30});
    }
    Layout();
    EXPECT_NEAR(content.rect().height, 50 * 30 + 49 * 2 + 8, 1e-3f);
    EXPECT_NEAR(content.rect().width, 360, 1e-3f);
    // Child 49 is the last row, as rows are created in order. Rows are 32 apart, so its top is at
    // 640 - 4 - 49 x 32 = -932, well below the screen, where it is still laid out.
    const RectTransform& last = *content.transform().GetChild(49)->GetComponent<RectTransform>();
    EXPECT_NEAR(last.rect().width, 352, 1e-3f); // the rows stretch across
    ExpectRect(last, {4, 640 - 4 - 49 * 32 - 30}, {356, 640 - 4 - 49 * 32}, "last row");

    // A label that fits its text both ways, and a row of two labels that fits them.
    RectTransform& label = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Text* text = label.gameObject().AddComponent<Text>();
    text->SetText("Continue");
    text->SetFontSize(20);
    // Without wrapping, the preferred width is that of the whole line and does not depend on the
    // label's starting width of 10.
    text->settings().horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* labelFit = label.gameObject().AddComponent<ContentSizeFitter>();
    labelFit->horizontalFit = labelFit->verticalFit = FitMode::PreferredSize;
    Layout();
    const glm::vec2 preferred = text->preferredSize();
    EXPECT_GT(preferred.x, 60.0f);
    EXPECT_NEAR(label.rect().width, preferred.x, 1e-3f);
    EXPECT_NEAR(label.rect().height, preferred.y, 1e-3f);
    // The longer text must widen the label on the next pass; the old width was saved above for the
    // comparison.
    text->SetText("Continue to the next level");
    Layout();
    EXPECT_GT(label.rect().width, preferred.x * 2);
}
