/*
 * Checks the geometry, colours and order of what the UI draws, and the strings that localized
 * labels show. The image tests ask a graphic for its mesh through PopulateMesh and measure it in
 * the rectangle's own coordinates, with the origin at its centre. The draw list tests build a
 * small tree, run Layout() and read the resulting items, whose vertices are in screen pixels. The
 * localization test reads the text straight after each change, with no layout in between. A null
 * parent puts a panel on the fixture's canvas, which is 360 x 640 units, so a 720 x 1280 screen
 * doubles every position.
 */
#include "UiTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <numbers>

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Sums half the absolute cross product of two edges of each triangle, so the winding does not
// matter. Overlapping triangles count twice, which lets an exact area also show that a mesh does
// not overlap itself. An empty mesh gives 0, and the i + 2 bound skips an incomplete last triple.
float Area(const UiMesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

// Looks at the vertices only, which is enough because a triangle lies within the bounds of its
// corners. An empty mesh passes, so the tests pair this with an area check where something must be
// drawn. The slack absorbs rounding.
bool AllInside(const UiMesh& mesh, const UiRect& r, float slack = 1e-3f) {
    for (const UiMeshVertex& v : mesh.vertices) {
        if (v.position.x < r.x - slack || v.position.y < r.y - slack ||
            v.position.x > r.x + r.width + slack || v.position.y > r.y + r.height + slack) {
            return false;
        }
    }
    return true;
}

} // namespace

using Images = UiFixture;

// The same image is refilled for each case, so a case must set all four fill properties or it
// would inherit them from the one before.
TEST_F(Images, FilledImagesCoverTheirShareOfTheRectangle) {
    Image& image = Panel("Fill", nullptr, {0, 0}, {100, 50});
    image.SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float share;
        glm::vec2 inside;  // a point that must be covered
        glm::vec2 outside; // a point that must not
    };
    // What an origin means depends on the method: 1 is the right edge for Horizontal but the top
    // edge for Vertical. Points are measured from the centre, x -50..50 and y -25..25. Vertical
    // from the top with 0.1 covers y 20..25, so 24 is in and 10 is out. Radial360 from origin 1
    // (the right) with 0.75 runs clockwise through the bottom, left and top, leaving only the
    // upper right quarter open, where {20, 5} lies.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, true, 0.25f, {-40, 0}, {40, 0}},
        {FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {40, 0}, {-40, 0}},
        {FillMethod::Vertical, 0, 0.5f, true, 0.5f, {0, -20}, {0, 20}},
        {FillMethod::Vertical, 1, 0.1f, true, 0.1f, {0, 24}, {0, 10}},
        {FillMethod::Radial360, 2, 0.25f, true, 0.25f, {20, 20}, {-20, 20}},  // top, clockwise
        {FillMethod::Radial360, 2, 0.25f, false, 0.25f, {-20, 20}, {20, 20}}, // top, the other way
        {FillMethod::Radial360, 0, 0.5f, true, 0.5f, {-30, 0}, {30, 0}},      // bottom, half
        {FillMethod::Radial360, 1, 0.75f, true, 0.75f, {-20, -20}, {20, 5}},
        {FillMethod::Radial360, 0, 0.0f, true, 0.0f, {100, 100}, {0, 0}},
        {FillMethod::Radial360, 0, 1.0f, true, 1.0f, {49, 24}, {100, 100}},
    };
    // A point is covered when it is on the same side of all three edges; both signs are accepted
    // because the winding may go either way. A point on an edge or corner counts as covered, so
    // for amount 0 even a flat triangle touching the centre would fail the check at {0, 0}.
    const auto covers = [](const UiMesh& mesh, glm::vec2 p) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
            const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
            const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
            const float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            const float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
            const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) {
                return true;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        image.SetFillClockwise(c.clockwise);
        UiMesh mesh;
        image.PopulateMesh(mesh);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) +
                                 " origin " + std::to_string(c.origin) + " amount " +
                                 std::to_string(c.amount);
        // 5000 is the full 100 x 50 rectangle, so a quarter fill must measure 1250.
        EXPECT_NEAR(Area(mesh), 5000.0f * c.share, 1.0f) << what;
        EXPECT_TRUE(AllInside(mesh, image.rectTransform().rect())) << what;
        // With nothing filled there is no point that must be covered, so the inside point of the
        // zero case is only a placeholder.
        if (c.share > 0.0f) {
            EXPECT_TRUE(covers(mesh, c.inside)) << what;
        }
        EXPECT_FALSE(covers(mesh, c.outside)) << what;
    }
    // An amount above 1 is clamped when it is set, so the getter already returns 1.
    image.SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
}

TEST_F(Images, ShapesAndSlicesStayInTheirRectangle) {
    Image& image = Panel("Shape", nullptr, {0, 0}, {80, 80});
    const UiRect r = image.rectTransform().rect();
    // Shapes are visited by number from 1 through Bolt, so a new shape is covered here only if it
    // is numbered below Bolt. The area check keeps an empty mesh from passing, and the half unit
    // of slack leaves room for curved or slanted outlines.
    for (int s = 1; s <= static_cast<int>(ImageShape::Bolt); ++s) {
        image.SetShape(static_cast<ImageShape>(s));
        UiMesh mesh;
        image.PopulateMesh(mesh);
        EXPECT_GT(Area(mesh), 100.0f) << s;
        EXPECT_TRUE(AllInside(mesh, r, 0.5f)) << s;
    }
    // Leaves the shape set on the image. Thickness and corner radius persist in the same way, so
    // each must be set before the shape that is measured with it.
    const auto area = [&](ImageShape shape) {
        image.SetShape(shape);
        UiMesh mesh;
        image.PopulateMesh(mesh);
        return Area(mesh);
    };
    const float pi = std::numbers::pi_v<float>;
    // A circle made of triangles has straight edges and misses a little of the true area, about
    // 5026.5 here, hence the tolerance of one percent.
    EXPECT_NEAR(area(ImageShape::Circle), pi * 40 * 40, pi * 40 * 40 * 0.01f);
    image.SetThickness(10);
    // An outer radius of 40 and a thickness of 10 leave a hole of radius 30: pi * 700, about 2199.
    EXPECT_NEAR(area(ImageShape::Ring), pi * (40 * 40 - 30 * 30), 60.0f);
    image.SetCornerRadius(10);
    // Each rounded corner loses a 10 x 10 square less a quarter circle, so the four together lose
    // (4 - pi) * 100, about 86 of 6400.
    EXPECT_NEAR(area(ImageShape::RoundedRect), 6400 - (4 - pi) * 100, 5.0f);
    // A triangle as wide and as high as the rectangle has half its area, 80 * 80 / 2.
    EXPECT_NEAR(area(ImageShape::Triangle), 3200, 1e-2f);
    // A radial fill of a circle takes its share of the circle.
    image.SetShape(ImageShape::Circle);
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillAmount(0.5f);
    UiMesh half;
    image.PopulateMesh(half);
    EXPECT_NEAR(Area(half), pi * 1600 * 0.5f, pi * 1600 * 0.01f);

    // Sliced: the borders keep their size, the middle stretches; too-narrow rectangles shrink
    // the borders together.
    image.SetShape(ImageShape::None);
    image.SetType(ImageType::Sliced);
    // Borders are given twice: 10 units on each side of the rectangle, and a quarter of the
    // texture on each side of the sprite.
    image.SetSliceBorder({10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f});
    UiMesh sliced;
    image.PopulateMesh(sliced);
    // Three columns by three rows make nine cells of two triangles each, 54 indices.
    EXPECT_EQ(sliced.indices.size(), 9u * 6u);
    EXPECT_NEAR(Area(sliced), 6400, 1e-2f);
    bool cornerFound = false;
    for (const UiMeshVertex& v : sliced.vertices) {
        // The inner corner of the lower left cell sits one border in from the edge, -40 + 10 = -30
        // on both axes. Its u must be exactly the texture's border, 0.25, or the corner art would
        // stretch with the middle. Every vertex at that place is checked, as neighbouring cells
        // may each bring their own.
        if (std::abs(v.position.x - (-30)) < 1e-4f && std::abs(v.position.y - (-30)) < 1e-4f) {
            cornerFound = true;
            EXPECT_NEAR(v.uv.x, 0.25f, 1e-5f);
        }
    }
    EXPECT_TRUE(cornerFound);
    // Two borders of 10 need 20 units but only 10 are there. Unshrunk they would cross, and the
    // overlap would push the measured area above 10 * 80 = 800 or the vertices out of the
    // rectangle. The rectangle is read again below because r still holds the old width.
    image.rectTransform().SetSizeDelta({10, 80});
    UiMesh narrow;
    image.PopulateMesh(narrow);
    EXPECT_NEAR(Area(narrow), 800, 1e-2f);
    EXPECT_TRUE(AllInside(narrow, image.rectTransform().rect()));
}

using DrawLists = UiFixture;

TEST_F(DrawLists, ItemsFollowDrawingOrderGroupsAndMasks) {
    Screen::SetSize(720, 1280); // scale 2: items are in screen pixels
    Image& back = Panel("Back", nullptr, {0, 0}, {200, 200});
    back.SetColor({1, 0, 0, 1});
    back.SetSprite("Sprites/Panel");
    Image& faded = Panel("Faded", nullptr, {0, 0}, {50, 50});
    faded.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image& hidden = Panel("Hidden", nullptr, {0, 0}, {50, 50});
    hidden.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    // The mask has a rectangle but no graphic, so it adds no item of its own; it only shows in the
    // clip rectangle of its child.
    GameObject& mask =
        Rect("Mask", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}).gameObject();
    mask.AddComponent<RectMask>();
    // Reaches from 10 left of the centre to 90 right of it, while the mask ends at 50, so part of
    // it is really cut off.
    Image& inner = Panel("Inner", &mask, {40, 0}, {100, 20});
    Layout();
    const UiDrawList list = UiSystem::BuildDrawList(*canvas);
    ASSERT_EQ(list.items.size(), 3u); // the invisible one is left out
    EXPECT_EQ(list.items[0].source, &back);
    EXPECT_EQ(list.items[0].textureKind, UiTextureKind::Sprite);
    EXPECT_EQ(list.items[0].texture, "Sprites/Panel");
    EXPECT_EQ(list.items[0].vertices[0].color, Color(1, 0, 0, 1));
    // Vertex 0 is the lower left corner and vertex 2 the upper right. The 200 unit panel spans x
    // 80..280 and y 220..420 on the canvas, so at scale 2 its left edge is at 160 and its top at
    // 840.
    EXPECT_NEAR(list.items[0].vertices[0].position.x, 160, 1e-3f);
    EXPECT_NEAR(list.items[0].vertices[2].position.y, 840, 1e-3f);
    EXPECT_EQ(list.items[1].source, &faded);
    EXPECT_FLOAT_EQ(list.items[1].vertices[0].color.a, 0.5f);
    EXPECT_EQ(list.items[2].source, &inner);
    EXPECT_TRUE(list.items[2].clipped);
    // The clip rectangle holds the minimum corner, then the maximum corner, not a size. The mask
    // spans x 130..230 and y 270..370 on the canvas, doubled to 260..460 and 540..740.
    EXPECT_EQ(list.items[2].clipRect, glm::vec4(260, 540, 460, 740));
    EXPECT_FALSE(list.items[0].clipped);
    EXPECT_EQ(list.renderMode, CanvasRenderMode::ScreenSpaceOverlay);
}

TEST_F(DrawLists, TextsDrawFromTheAtlasWithTheirTagColours) {
    RectTransform& rt = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
    Text* text = rt.gameObject().AddComponent<Text>();
    text->SetText("Coins <color=#FFFF00>120</color>");
    text->SetFontSize(24);
    text->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
    Layout();
    const UiDrawList list = UiSystem::BuildDrawList(*canvas);
    ASSERT_EQ(list.items.size(), 1u);
    const UiDrawItem& item = list.items[0];
    EXPECT_EQ(item.textureKind, UiTextureKind::FontAtlas);
    ASSERT_NE(item.atlas, nullptr);
    // Eight visible letters with four vertices each; the tags themselves must not produce glyphs
    // either.
    EXPECT_EQ(item.vertices.size(), 8u * 4u); // "Coins" and "120": the space draws nothing
    int tagged = 0;
    for (const UiVertex& v : item.vertices) {
        // The tag replaces red, green and blue outright, while the alpha is still multiplied by
        // the graphic's: 1 * 0.5.
        if (v.color == Color(1, 1, 0, 0.5f)) {
            ++tagged; // the tag's own colour, faded with the text
        } else {
            EXPECT_EQ(v.color, Color(0.5f, 0.5f, 0.5f, 0.5f));
        }
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    // Three digits with four vertices each.
    EXPECT_EQ(tagged, 12);
    // A colour in the text's settings tints the untagged letters, beside the graphic's colour.
    text->settings().color = Color(1, 0, 0, 1);
    Layout();
    const UiDrawList red = UiSystem::BuildDrawList(*canvas);
    ASSERT_EQ(red.items.size(), 1u);
    // Vertices follow the order of the text, so the front one belongs to "Coins" and the back one
    // to "120". The untagged letter is the product of both colours, 1 * 0.5 in red and 0 * 0.5 in
    // green and blue; the tagged one keeps its yellow and is not tinted red.
    EXPECT_EQ(red.items[0].vertices.front().color, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(red.items[0].vertices.back().color, Color(1, 1, 0, 0.5f));
    text->settings().color = Color::White();
    // On a screen twice as large the glyphs are rasterised twice as large, and sit at the same
    // place of the canvas.
    const float heightAtOne = static_cast<float>(text->layout().quads[0].atlasRect.height);
    // Copied out by value, because the layout is computed anew for the larger screen below and the
    // quads are then read again.
    const glm::vec2 cornerAtOne = text->layout().quads[0].min;
    Screen::SetSize(720, 1280);
    Layout();
    // Only the atlas rectangle grows with the screen; the quad corners and the font size of 24
    // stay in canvas units. The tolerances allow for glyphs being rounded to whole pixels.
    EXPECT_NEAR(static_cast<float>(text->layout().quads[0].atlasRect.height), heightAtOne * 2,
                2.0f);
    EXPECT_NEAR(text->layout().quads[0].min.x, cornerAtOne.x, 1.0f);
    EXPECT_NEAR(text->layout().quads[0].min.y, cornerAtOne.y, 1.0f);
    EXPECT_EQ(text->layout().fontSize, 24);
    Screen::SetSize(360, 640);
    Layout();
    // The item still belongs to the first list, built before the screen grew, so its vertices are
    // at scale 1. The 300 x 60 label in the middle of 360 x 640 spans x 30..330 and y 290..350.
    for (const UiVertex& v : item.vertices) {
        EXPECT_GE(v.position.x, 30.0f);
        EXPECT_LE(v.position.x, 330.0f);
        EXPECT_GE(v.position.y, 290.0f);
        EXPECT_LE(v.position.y, 350.0f);
    }
}

TEST_F(DrawLists, ShineSweepsPausesAndStops) {
    Image& button = Panel("Button", nullptr, {0, 0}, {200, 60});
    (void)button;
    auto* shine = button.gameObject().AddComponent<Shine>();
    shine->speed = 2.0f; // half a second a sweep
    shine->pause = 1.0f;
    shine->width = 0.2f;
    EXPECT_TRUE(shine->isPlaying()); // plays on awake
    Layout();
    // The mean x of the band's vertices stands for its position. NAN marks an empty mesh, so the
    // isnan checks below mean that no band is drawn, and a comparison with a number fails if the
    // band is missing.
    const auto bandX = [&] {
        UiMesh mesh;
        shine->PopulateMesh(mesh);
        float sum = 0.0f;
        for (const auto& v : mesh.vertices) {
            sum += v.position.x;
        }
        return mesh.vertices.empty() ? NAN : sum / static_cast<float>(mesh.vertices.size());
    };
    UiMesh start;
    shine->PopulateMesh(start);
    EXPECT_TRUE(start.vertices.empty() || Area(start) < 1.0f); // starts beside the button
    // A quarter of a second at two sweeps a second is half a sweep.
    shine->Advance(0.25f);
    EXPECT_NEAR(shine->progress(), 0.5f, 1e-5f);
    EXPECT_NEAR(bandX(), 0.0f, 1.0f); // in the middle half way
    UiMesh middle;
    shine->PopulateMesh(middle);
    EXPECT_TRUE(AllInside(middle, button.rectTransform().rect()));
    // At half way the whole band is on the button: 0.2 of its width times its height is 2400, of
    // which at least 90 percent must be there.
    EXPECT_GT(Area(middle), 0.2f * 200 * 60 * 0.9f);
    shine->Advance(0.25f); // the sweep ends: the pause begins
    EXPECT_TRUE(shine->pausing());
    EXPECT_TRUE(std::isnan(bandX()));
    // Time left over from the pause goes into the next sweep: 1.1 - 1.0 = 0.1 seconds, and at
    // speed 2 that is a progress of 0.2.
    shine->Advance(1.1f); // past the pause, into the next sweep
    EXPECT_FALSE(shine->pausing());
    EXPECT_NEAR(shine->progress(), 0.2f, 1e-4f);
    shine->Stop();
    EXPECT_FALSE(shine->isPlaying());
    EXPECT_TRUE(std::isnan(bandX()));
    const UiDrawList list = UiSystem::BuildDrawList(*canvas);
    ASSERT_EQ(list.items.size(), 1u); // the button only
    shine->Play();
    // Time has to pass after Play(), since at the start of a sweep the band is still beside the
    // button and may have nothing to draw.
    shine->Advance(0.2f);
    const UiDrawList playing = UiSystem::BuildDrawList(*canvas);
    ASSERT_EQ(playing.items.size(), 2u);
    // The band is the second item, so it is drawn over the button, and it adds its light to the
    // colours below instead of covering them.
    EXPECT_TRUE(playing.items[1].additive);
    EXPECT_FALSE(ui->RaycastAll({180, 320}).empty());
    EXPECT_EQ(ui->RaycastAll({180, 320}).front().graphic, &button); // the band takes no taps
}

using LocalizedTexts = UiFixture;

TEST_F(LocalizedTexts, FollowTheLanguageAndTheirParameters) {
    // Localization and PlayerPrefs are reached through static calls, so their state outlives the
    // fixture. The in-memory store is put in place before the localization is reset, and the end
    // of the test undoes them in the opposite order.
    Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "content");
    PlayerPrefs::Use(PrefsStore::InMemory());
    Localization::Reset();
    RectTransform& rt = Rect("Level", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
    Text* text = rt.gameObject().AddComponent<Text>();
    auto* localized = rt.gameObject().AddComponent<LocalizedText>();
    localized->SetParameter("INDEX", "4");
    localized->SetTerm("Level");
    // The parameter was set before the term and is still filled in, so the two may come in either
    // order as far as the final text goes.
    EXPECT_EQ(text->text(), "Level 4");
    Localization::SetCurrentLanguage("Russian");
    EXPECT_EQ(text->text(), "Уровень 4");
    // A new parameter alone rewrites the text, in the language now current.
    localized->SetParameter("INDEX", "5");
    EXPECT_EQ(text->text(), "Уровень 5");
    Localization::SetCurrentLanguage("Arabic");
    // The right-to-left text starts with a direction mark, three bytes in UTF-8, which the
    // comparison must include although it is invisible.
    EXPECT_EQ(text->text(), "\xE2\x80\x8F"
                            "المستوى 5");
    EXPECT_TRUE(text->layout().lines.at(0).rightToLeft);
    // Disabled, it no longer follows; enabled again, it catches up.
    localized->SetEnabled(false);
    Localization::SetCurrentLanguage("English");
    EXPECT_NE(text->text(), "Level 5");
    // Enabling must apply the current language by itself, because the change to English came while
    // the component was off and no further change follows.
    localized->SetEnabled(true);
    EXPECT_EQ(text->text(), "Level 5");
    Localization::Reset();
    PlayerPrefs::Close();
}

TEST_F(DrawLists, CameraCanvasesComeBeforeOverlaysAndRawImagesShowTheirPart) {
    GameObject* cameraObject = world.CreateObject("UICamera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(1.0f);
    // The sorting orders are chosen against the expected result: by number alone the overlay at -5
    // would come before this canvas at 10, so the test shows that the render mode is compared
    // first.
    canvas->SetSortingOrder(10);
    RectTransform& rt = Rect("Preview", nullptr, {0, 0}, {0, 0}, {100, 100}, {80, 60});
    auto* raw = rt.gameObject().AddComponent<RawImage>();
    raw->SetTexture("VehiclePreview");
    // Given as x, y, width and height: the part runs from (0.25, 0.5) to (0.25 + 0.5, 0.5 + 0.5) =
    // (0.75, 1), the values expected at vertices 0 and 2.
    raw->SetUvRect({0.25f, 0.5f, 0.5f, 0.5f});
    GameObject* overlayObject = world.CreateObject("Overlay");
    overlayObject->AddComponent<Canvas>()->SetSortingOrder(-5);
    Panel("Badge", overlayObject, {0, 0}, {10, 10});
    Layout();
    const auto lists = ui->BuildDrawLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].renderMode, CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(lists[0].camera, camera);
    EXPECT_FLOAT_EQ(lists[0].planeDistance, 1.0f);
    EXPECT_EQ(lists[0].sortingOrder, 10);
    EXPECT_EQ(lists[1].renderMode, CanvasRenderMode::ScreenSpaceOverlay); // drawn last
    ASSERT_EQ(lists[0].items.size(), 1u);
    const UiDrawItem& item = lists[0].items[0];
    EXPECT_EQ(item.textureKind, UiTextureKind::Texture);
    EXPECT_EQ(item.texture, "VehiclePreview");
    EXPECT_EQ(item.vertices[0].uv, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(item.vertices[2].uv, glm::vec2(0.75f, 1.0f));
    // Through the camera the corners still land on the screen where the layout put them.
    EXPECT_NEAR(item.vertices[0].position.x, 60.0f, 1e-2f);
    EXPECT_NEAR(item.vertices[0].position.y, 70.0f, 1e-2f);
    EXPECT_NEAR(item.vertices[2].position.x, 140.0f, 1e-2f);
    EXPECT_NEAR(item.vertices[2].position.y, 130.0f, 1e-2f);
}
