#include "UiTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/geometry/Primitives.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"

#include <stb_image_write.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
using engine::testing::UiFixture;

namespace {

// The canvas drawn through a camera at plane distance 1, as the game's window canvas is.
class CameraCanvas : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        camera = world.CreateObject("UICamera")->AddComponent<Camera>();
        canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(1.0f);
    }
    // A model of the given parts (a box each), under parent (the canvas), on a layer.
    GameObject& Model(const std::string& name, GameObject* parent, int parts = 1, int layer = 5) {
        GameObject* model = world.CreateObject(name, parent ? parent : &canvas->gameObject());
        model->SetLayer(layer);
        for (int i = 0; i < parts; ++i) {
            GameObject* part = world.CreateObject(name + " part " + std::to_string(i), model);
            part->SetLayer(layer);
            part->AddComponent<MeshRenderer>()->SetMesh(Primitives::Shared("Box"));
        }
        return *model;
    }
    // The kind and first source of every item: "graphic name" or "models xN".
    std::vector<std::string> Items(const Canvas& c) {
        Layout();
        std::vector<std::string> out;
        for (const UiDrawItem& item : UiSystem::BuildDrawList(c).items) {
            out.push_back(item.kind == UiItemKind::Models
                              ? "models x" + std::to_string(item.models.size())
                              : item.source->gameObject().name());
        }
        return out;
    }

    Camera* camera = nullptr;
};

using Strings = std::vector<std::string>;

} // namespace

// Models among a camera canvas's elements keep their sibling place: the parts of one model make
// one run (one depth range), a graphic between two models splits them, and the camera's culling
// mask, an overlay canvas and a hidden window leave models out of the canvas's drawing.
TEST_F(CameraCanvas, ModelsTakeTheirPlaceInTheCanvasOrder) {
    Panel("Back", nullptr, {0, 0}, {300, 300});
    GameObject& turntable = Model("Car", nullptr, 3);
    Panel("Front", nullptr, {0, 0}, {100, 100});
    Model("Coin", nullptr);
    EXPECT_EQ(Items(*canvas), (Strings{"Back", "models x3", "Front", "models x1"}));
    const UiDrawList list = UiSystem::BuildDrawList(*canvas);
    EXPECT_EQ(list.items[1].models[0],
              turntable.transform().GetChild(0)->GetComponent<MeshRenderer>());
    EXPECT_EQ(list.camera, camera);

    GameObject* sparks = world.CreateObject("Sparks", &turntable);
    sparks->SetLayer(5);
    sparks->AddComponent<ParticleSystem>();
    EXPECT_EQ(Items(*canvas), (Strings{"Back", "models x4", "Front", "models x1"}));

    // A badge drawn between two parts of the model cuts it into two runs.
    Panel("Badge", &turntable, {0, 0}, {10, 10});
    turntable.transform().GetChild(4)->SetSiblingIndex(1);
    EXPECT_EQ(Items(*canvas),
              (Strings{"Back", "models x1", "Badge", "models x3", "Front", "models x1"}));

    struct Case {
        const char* name;
        std::function<void()> change;
        Strings expected;
    };
    const Case cases[] = {
        {"a layer the camera does not draw",
         [&] { camera->SetCullingMask(~LayerMask::Of(5)); },
         {"Back", "Badge", "Front"}},
        {"the model's window faded out",
         [&] { turntable.AddComponent<CanvasGroup>()->SetAlpha(0.0f); },
         {"Back", "Front", "models x1"}},
        {"the model switched off",
         [&] { turntable.SetActive(false); },
         {"Back", "Front", "models x1"}},
        {"an overlay canvas",
         [&] { canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay); },
         {"Back", "Badge", "Front"}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Items(*canvas), c.expected) << c.name;
        camera->SetCullingMask(LayerMask::Everything());
        canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        turntable.SetActive(true);
        if (auto* group = turntable.GetComponent<CanvasGroup>()) {
            world.DestroyImmediate(group);
        }
    }
    // Faded out, the model is still the canvas's: no camera may draw it in its stead.
    turntable.AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Layout();
    EXPECT_EQ(UiSystem::BuildDrawList(*canvas).models.size(), 5u);
    // A nested canvas's models are its own list's.
    canvas->SetSortingOrder(0);
    turntable.AddComponent<Canvas>()->SetOverrideSorting(true);
    EXPECT_EQ(Items(*canvas), (Strings{"Back", "Front", "models x1"}));
    EXPECT_EQ(UiSystem::BuildDrawList(*turntable.GetComponent<Canvas>()).models.size(), 4u);
}

using NestedCanvases = CameraCanvas;

// A nested canvas with override sorting has its own list at its own order among the root
// canvases (drawn and hit in that order, with its root's camera); without override sorting it is
// part of its parent's list, in sibling order.
TEST_F(NestedCanvases, OverrideSortingDrawsAndHitsInItsOwnOrder) {
    canvas->SetSortingOrder(0);
    Panel("Back", nullptr, {0, 0}, {300, 300});
    RectTransform& popupRect = Rect("Popup", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Canvas* popup = popupRect.gameObject().AddComponent<Canvas>();
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(5);
    Image& popupPanel = Panel("Popup Panel", &popupRect.gameObject(), {0, 0}, {100, 100});
    Panel("After Popup", nullptr, {0, 200}, {20, 20});
    GameObject* otherObject = world.CreateObject("Other Canvas");
    Canvas* other = otherObject->AddComponent<Canvas>();
    other->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    other->SetWorldCamera(camera);
    other->SetPlaneDistance(2.0f);
    other->SetSortingOrder(3);
    Image& otherPanel = Panel("Other Panel", otherObject, {0, 0}, {100, 100});
    Layout();

    struct Case {
        const char* name;
        bool overrideSorting;
        int order;
        std::vector<Canvas*> lists; // back to front
        Strings rootItems;
        const Image* top; // what the pointer hits in the middle
    };
    const Case cases[] = {
        {"above the other canvas",
         true,
         5,
         {canvas, other, popup},
         {"Back", "After Popup"},
         &popupPanel},
        {"between the two", true, 1, {canvas, popup, other}, {"Back", "After Popup"}, &otherPanel},
        {"below its own parent",
         true,
         -1,
         {popup, canvas, other},
         {"Back", "After Popup"},
         &otherPanel},
        {"level with its parent: after it",
         true,
         0,
         {canvas, popup, other},
         {"Back", "After Popup"},
         &otherPanel},
        {"no override: part of the parent",
         false,
         5,
         {canvas, other},
         {"Back", "Popup Panel", "After Popup"},
         &otherPanel},
    };
    for (const Case& c : cases) {
        popup->SetOverrideSorting(c.overrideSorting);
        popup->SetSortingOrder(c.order);
        EXPECT_EQ(ui->canvases(), c.lists) << c.name;
        const std::vector<UiDrawList> lists = ui->BuildDrawLists();
        ASSERT_EQ(lists.size(), c.lists.size()) << c.name;
        for (const UiDrawList& list : lists) {
            EXPECT_EQ(list.renderMode, CanvasRenderMode::ScreenSpaceCamera) << c.name;
            EXPECT_EQ(list.camera, camera) << c.name;
            if (list.canvas == popup) {
                ASSERT_EQ(list.items.size(), 1u) << c.name;
                EXPECT_EQ(list.items[0].source, &popupPanel) << c.name;
                EXPECT_EQ(list.sortingOrder, c.order) << c.name;
            }
        }
        EXPECT_EQ(Items(*canvas), c.rootItems) << c.name;
        EXPECT_EQ(ui->RaycastTop(CentreOf(popupPanel.rectTransform())), &c.top->gameObject())
            << c.name;
    }
    // The nested canvas is placed by its parent's layout, not as a screen of its own.
    popupRect.SetSizeDelta({-40, -40});
    Layout();
    EXPECT_NEAR(popupRect.rect().width, canvas->GetComponent<RectTransform>()->rect().width - 40,
                1e-3f);
    // Switched off, a nested canvas with override sorting draws nothing anywhere.
    popup->SetOverrideSorting(true);
    popupRect.gameObject().SetActive(false);
    EXPECT_EQ(ui->canvases(), (std::vector<Canvas*>{canvas, other}));
}

using AlphaHits = UiFixture;

// With a threshold, an image takes the pointer only where it is opaque enough: vector shapes by
// their outline (and fill), pictures by their pixels, memory textures as they are now. A
// picture that cannot be read lets the whole rectangle take the pointer, with a warning.
TEST_F(AlphaHits, ImagesTakeThePointerWhereTheirAlphaReachesTheThreshold) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("rushline-alpha-" + std::to_string(::getpid()));
    fs::create_directories(root / "Sprites");
    // 4 x 4, rows from the top: the top row clear, the rest opaque but the left column half.
    std::vector<std::uint8_t> png(4 * 4 * 4, 255);
    for (int x = 0; x < 4; ++x) {
        png[std::size_t(x) * 4 + 3] = 0;
    }
    for (int y = 1; y < 4; ++y) {
        png[std::size_t(y * 4) * 4 + 3] = 128;
    }
    ASSERT_TRUE(
        stbi_write_png((root / "Sprites/Badge.png").string().c_str(), 4, 4, 4, png.data(), 16));
    Assets::SetRoot(root);
    auto memory = Texture2D::Create("AlphaProbe", 2, 1);
    memory->SetPixel(0, 0, 255, 255, 255, 255);
    memory->SetPixel(1, 0, 255, 255, 255, 0);
    std::vector<std::string> errors;
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) {
            errors.push_back(line);
        }
    });

    Image& image = Panel("Probe", nullptr, {0, 0}, {100, 100}); // centred on (180, 320)
    struct Case {
        const char* name;
        std::function<void(Image&)> make;
        float threshold;
        glm::vec2 at; // offset from the centre, canvas units (= pixels here)
        bool hit;
    };
    const auto circle = [](Image& i) { i.SetShape(ImageShape::Circle); };
    const auto ring = [](Image& i) {
        i.SetShape(ImageShape::Ring);
        i.SetThickness(10);
    };
    const auto halfFilled = [](Image& i) {
        i.SetType(ImageType::Filled);
        i.SetFillMethod(FillMethod::Horizontal);
        i.SetFillAmount(0.5f);
    };
    const auto badge = [](Image& i) { i.SetSprite("Sprites/Badge"); };
    const auto probe = [](Image& i) { i.SetSprite("AlphaProbe"); };
    const auto missing = [](Image& i) { i.SetSprite("Sprites/Missing"); };
    const Case cases[] = {
        {"circle, centre", circle, 0.5f, {0, 0}, true},
        {"circle, corner", circle, 0.5f, {45, 45}, false},
        {"circle, corner, no threshold", circle, 0.0f, {45, 45}, true},
        {"circle, just inside its edge", circle, 1.0f, {0, 48}, true},
        {"ring, its hole", ring, 0.1f, {0, 0}, false},
        {"ring, its band", ring, 0.1f, {-45, 0}, true},
        {"half filled, the filled side", halfFilled, 0.5f, {-30, 0}, true},
        {"half filled, the empty side", halfFilled, 0.5f, {30, 0}, false},
        {"picture, clear top row", badge, 0.1f, {10, 40}, false},
        {"picture, opaque middle", badge, 0.1f, {10, 0}, true},
        {"picture, half-alpha column, low threshold", badge, 0.5f, {-40, 0}, true},
        {"picture, half-alpha column, high threshold", badge, 0.6f, {-40, 0}, false},
        {"picture, threshold above one", badge, 1.5f, {10, 0}, false},
        {"memory texture, opaque half", probe, 0.5f, {-25, 0}, true},
        {"memory texture, clear half", probe, 0.5f, {25, 0}, false},
        {"unreadable picture: its rectangle", missing, 0.5f, {45, 45}, true},
        {"outside the rectangle", circle, 0.0f, {55, 0}, false},
    };
    for (const Case& c : cases) {
        image.SetShape(ImageShape::None);
        image.SetType(ImageType::Simple);
        image.SetSprite("");
        c.make(image);
        image.SetAlphaHitTestMinimumThreshold(c.threshold);
        Layout();
        GameObject* hit = ui->RaycastTop(glm::vec2(180, 320) + c.at);
        EXPECT_EQ(hit == &image.gameObject(), c.hit) << c.name;
    }
    // A memory texture is read as it is now.
    memory->SetPixel(1, 0, 255, 255, 255, 255);
    image.SetSprite("AlphaProbe");
    image.SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_EQ(ui->RaycastTop({205, 320}), &image.gameObject());
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("Sprites/Missing") != std::string::npos;
                            }),
              1);
    Log::SetListener({});
    fs::remove_all(root);
}

using ShineShapes = UiFixture;

// The band is cut to the graphic it sweeps: inside a rounded button's corners, only over the
// filled part of a bar, and masked by a picture's or a text's own alpha.
TEST_F(ShineShapes, TheBandKeepsToTheShapeItSweeps) {
    Image& button = Panel("Button", nullptr, {0, 0}, {200, 60});
    button.SetShape(ImageShape::RoundedRect);
    button.SetCornerRadius(30); // round ends
    auto* shine = button.gameObject().AddComponent<Shine>();
    shine->width = 0.2f;
    shine->angle = 0.0f;
    shine->speed = 1.0f;
    Layout();
    const auto band = [&] {
        UiMesh mesh;
        shine->PopulateMesh(mesh);
        return mesh;
    };
    // Early in the sweep the band is over the left rounded end only.
    shine->Advance(0.15f);
    UiMesh left = band();
    ASSERT_FALSE(left.vertices.empty());
    for (const UiMeshVertex& v : left.vertices) {
        const glm::vec2 inward = v.position + (glm::vec2(0.0f) - v.position) * 1e-3f;
        EXPECT_GT(button.AlphaAt(inward), 0.0f) << v.position.x << ", " << v.position.y;
        EXPECT_EQ(v.color, Color::White());
    }
    EXPECT_EQ(button.AlphaAt({-99, 29}), 0.0f); // the corner the band must not show in

    // A horizontal fill of a third: nothing of the band beyond the fill's edge.
    button.SetShape(ImageShape::None);
    button.SetType(ImageType::Filled);
    button.SetFillMethod(FillMethod::Horizontal);
    button.SetFillAmount(1.0f / 3.0f);
    shine->Advance(0.35f); // the band's middle at about the rectangle's middle
    EXPECT_TRUE(band().vertices.empty());

    // Pictures and texts lend their texture as the band's mask.
    button.SetType(ImageType::Simple);
    button.SetSprite("Sprites/Round");
    Layout();
    UiDrawList list = UiSystem::BuildDrawList(*canvas);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].textureKind, UiTextureKind::Sprite);
    EXPECT_EQ(list.items[1].texture, "Sprites/Round");
    EXPECT_TRUE(list.items[1].textureIsMask);
    EXPECT_TRUE(list.items[1].additive);
    EXPECT_FALSE(list.items[0].textureIsMask);

    RectTransform& label = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 60});
    auto* text = label.gameObject().AddComponent<Text>();
    text->SetText("WWWWWWWW");
    text->SetFontSize(40);
    auto* letters = label.gameObject().AddComponent<Shine>();
    letters->Advance(0.5f);
    Layout();
    list = UiSystem::BuildDrawList(*canvas);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[3].textureKind, UiTextureKind::FontAtlas);
    EXPECT_EQ(list.items[3].atlas, text->atlas());
    EXPECT_TRUE(list.items[3].textureIsMask);
}
