#include "tests/gl/SuiteWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shine.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A window of the canvas tests' own, opened for the suite on the display the binary already
// runs (or on an Xvfb of its own), and the GL context that was current before it made current
// again afterwards, so the other drawing tests of the binary go on with theirs.
class CanvasRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { suite.Open("Rushline canvas tests"); }
    static void TearDownTestSuite() { suite.Close(); }

    void SetUp() override {
        ASSERT_TRUE(suite.error().empty()) << suite.error();
        window = suite.window();
        Assets::SetRoot(fs::path(RUSHLINE_SOURCE_DIR) / "content");
        RegisterRenderComponents();
        RegisterRenderPlatformComponents();
        RegisterUiComponents();
        Screen::SetSize(window->drawableWidth(), window->drawableHeight());
        world = std::make_unique<World>();
        world->SetFrameTime(1.0 / 60.0);
        renderer = &world->AddSystem<GlRenderer>(*window);
        renderer->SetPresent(false); // keep the frame in the back buffer to read it
    }
    void TearDown() override {
        if (world) {
            world->Shutdown();
        }
        world.reset();
    }

    // A camera canvas (plane distance 1, 360 x 640 units on the 540 x 960 screen: 1.5 pixels a
    // unit) in front of a camera that clears to black.
    Canvas& CameraCanvas() {
        GameObject* cameraObject = world->CreateObject("UICamera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0, 0, 0, 1));
        GameObject* canvasObject = world->CreateObject("Canvas");
        auto* canvas = canvasObject->AddComponent<Canvas>();
        canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(1.0f);
        UiSystem::Of(*world);
        return *canvas;
    }
    // A panel of a colour centred at a canvas point (units from the middle).
    Image& Panel(const std::string& name, GameObject& parent, glm::vec2 at, glm::vec2 size,
                 const Color& color) {
        GameObject* object = world->CreateObject(name, &parent);
        auto* rt = object->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
        auto* image = object->AddComponent<Image>();
        image->SetColor(color);
        return *image;
    }
    // An unlit box of a colour, `size` canvas units across, centred at a canvas point.
    MeshRenderer& Box(const std::string& name, GameObject& parent, glm::vec2 at, float size,
                      const Color& color) {
        GameObject* object = world->CreateObject(name, &parent);
        object->transform().SetLocalPosition({at, 0.0f});
        object->transform().SetLocalScale(glm::vec3(size));
        auto* box = object->AddComponent<MeshRenderer>();
        box->SetMesh(Primitives::Shared("Box"));
        auto material = std::make_shared<Material>("Unlit/Color");
        material->SetColor(color);
        box->SetSharedMaterial(material);
        return *box;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world->Step();
        }
    }
    // The colour on screen at a canvas point of the camera canvas (1.5 pixels a unit, origin in
    // the middle of the 540 x 960 screen).
    std::array<int, 3> At(glm::vec2 canvasPoint) {
        int width = 0, height = 0;
        const std::vector<std::uint8_t> pixels = renderer->ReadScreen(width, height);
        const int x = int(width * 0.5f + canvasPoint.x * 1.5f);
        const int y = int(height * 0.5f + canvasPoint.y * 1.5f);
        const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    static inline test::SuiteWindow suite;
    Window* window = nullptr;

    std::unique_ptr<World> world;
    GlRenderer* renderer = nullptr;
    Camera* camera = nullptr;
};

using Rgb = std::array<int, 3>;
constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, YELLOW{255, 255, 0},
    WHITE{255, 255, 255}, BLACK{0, 0, 0}, MAGENTA{255, 0, 255};

// Models in a camera canvas are drawn in its sibling order: a later panel covers a model, a model
// after a panel is drawn over it, a model between two panels sits between them. The camera draws
// none of them itself, and a model outside the canvas is still drawn by the camera.
TEST_F(CanvasRender, ModelsInACameraCanvasDrawInItsOrder) {
    Canvas& canvas = CameraCanvas();
    GameObject& root = canvas.gameObject();
    Panel("Back", root, {0, 80}, {360, 480}, Color(1, 0, 0, 1)); // all but the bottom 80 units
    Box("Covered", root, {-90, 200}, 80, Color(0, 1, 0, 1));
    Panel("Cover", root, {-40, 200}, {60, 100}, Color(0, 0, 1, 1)); // over the right of the box
    Panel("Under", root, {90, 200}, {100, 100}, Color(0, 0, 1, 1));
    Box("Over", root, {90, 200}, 60, Color(1, 1, 0, 1));
    Panel("Lower", root, {0, 0}, {300, 100}, Color(0, 0, 1, 1));
    Box("Between", root, {0, 0}, 80, Color(0, 1, 0, 1));
    Panel("Upper", root, {0, 0}, {30, 30}, Color(1, 1, 1, 1));
    // Two boxes of one model share one depth range: the nearer hides the farther where they
    // overlap, though the farther is drawn after it.
    GameObject* pair = world->CreateObject("Pair", &root);
    pair->transform().SetLocalPosition({0, -220, 0});
    Box("Near", *pair, {0, 0}, 60, Color(0, 1, 0, 1)).transform().SetLocalPosition({20, 0, -40});
    Box("Far", *pair, {0, 0}, 60, Color(1, 1, 0, 1)).transform().SetLocalPosition({-20, 0, 40});
    // A model of a faded-out window: drawn by nobody.
    Box("Faded", root, {-130, -260}, 40, Color(1, 1, 1, 1))
        .gameObject()
        .AddComponent<CanvasGroup>()
        ->SetAlpha(0.0f);
    // In the world, 10 m ahead, low and to the right: below the panels, beside the pair.
    GameObject* outside = world->CreateObject("Outside");
    outside->transform().SetPosition({2, -4.6f, 10});
    auto* worldBox = outside->AddComponent<MeshRenderer>();
    worldBox->SetMesh(Primitives::Shared("Box"));
    auto magenta = std::make_shared<Material>("Unlit/Color");
    magenta->SetColor(Color(1, 0, 1, 1));
    worldBox->SetSharedMaterial(magenta);
    Frames(2);

    struct Probe {
        const char* what;
        glm::vec2 at;
        Rgb expected;
    };
    const Probe probes[] = {
        {"the covered box, left of the cover", {-120, 200}, GREEN},
        {"the cover over the box", {-40, 200}, BLUE},
        {"the box over its panel", {90, 200}, YELLOW},
        {"the panel beside that box", {90 + 45, 200}, BLUE},
        {"the upper panel over the middle box", {0, 0}, WHITE},
        {"the middle box over the lower panel", {30, 0}, GREEN},
        {"the lower panel beside it", {120, 0}, BLUE},
        {"the back panel", {150, 120}, RED},
        {"the nearer part where the two overlap", {0, -220}, GREEN},
        {"the farther part beside it", {-40, -220}, YELLOW},
        {"the world box below the panels", {111, -255}, MAGENTA},
        {"nothing below the panels", {160, -300}, BLACK},
        {"nothing where the faded model is", {-130, -260}, BLACK},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(At(p.at), p.expected) << p.what;
    }
    // Every draw but the world box's is the interface's: the camera drew no canvas model.
    EXPECT_EQ(renderer->stats().drawCalls - renderer->stats().interfaceDrawCalls, 1);
}

// A nested canvas with override sorting, models and all, draws at its own order among the root
// canvases of its camera; without override sorting it draws as part of its parent.
TEST_F(CanvasRender, NestedCanvasesDrawAtTheirSortingOrder) {
    Canvas& canvas = CameraCanvas();
    GameObject* popupObject = world->CreateObject("Popup", &canvas.gameObject());
    popupObject->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    auto* popup = popupObject->AddComponent<Canvas>();
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(5);
    Panel("Popup Panel", *popupObject, {0, 0}, {200, 200}, Color(1, 0, 0, 1));
    Box("Popup Model", *popupObject, {0, 0}, 60, Color(0, 1, 0, 1));
    GameObject* otherObject = world->CreateObject("Other");
    auto* other = otherObject->AddComponent<Canvas>();
    other->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    other->SetWorldCamera(camera);
    other->SetPlaneDistance(2.0f);
    other->SetSortingOrder(3);
    Panel("Other Panel", *otherObject, {50, 0}, {200, 200}, Color(0, 0, 1, 1));
    Frames(1);
    EXPECT_EQ(At({0, 0}), GREEN) << "the popup's model";
    EXPECT_EQ(At({-80, 0}), RED) << "the popup's panel";
    EXPECT_EQ(At({130, 0}), BLUE) << "the other canvas beside the popup";
    popup->SetOverrideSorting(false); // now part of the canvas at order 0, under the other one
    Frames(1);
    EXPECT_EQ(At({0, 0}), BLUE) << "the other canvas over the popup's model";
    EXPECT_EQ(At({-80, 0}), RED) << "the popup's panel beside it";
}

// A shine band parked over the left end of a rounded button lights the button but not the
// rectangle's corner outside its rounding; over a round picture, only where the picture is opaque.
TEST_F(CanvasRender, ShineKeepsInsideTheShapeItSweeps) {
    const fs::path root =
        fs::temp_directory_path() / ("rushline-canvas-" + std::to_string(::getpid()));
    fs::create_directories(root / "Sprites");
    constexpr int SIZE = 32;
    std::vector<std::uint8_t> disc(SIZE * SIZE * 4, 0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float dx = float(x) + 0.5f - SIZE * 0.5f, dy = float(y) + 0.5f - SIZE * 0.5f;
            std::uint8_t* p = &disc[std::size_t(y * SIZE + x) * 4];
            p[0] = 40;
            p[1] = 40;
            p[2] = 120;
            p[3] = dx * dx + dy * dy <= SIZE * SIZE * 0.25f ? 255 : 0;
        }
    }
    ASSERT_TRUE(stbi_write_png((root / "Sprites/Disc.png").string().c_str(), SIZE, SIZE, 4,
                               disc.data(), SIZE * 4));
    Assets::SetRoot(root);

    Canvas& canvas = CameraCanvas();
    Image& button =
        Panel("Button", canvas.gameObject(), {0, 150}, {240, 80}, Color(0.2f, 0.2f, 0.5f, 1));
    button.SetShape(ImageShape::RoundedRect);
    button.SetCornerRadius(40);
    Image& icon = Panel("Icon", canvas.gameObject(), {0, -100}, {160, 160}, Color::White());
    icon.SetSprite("Sprites/Disc");
    for (Image* target : {&button, &icon}) {
        auto* shine = target->gameObject().AddComponent<Shine>();
        shine->SetColor(Color(1, 1, 1, 1));
        shine->angle = 0.0f;
        shine->width = 0.3f;
        shine->Advance(0.2f); // the band over the left end, then held there
        shine->speed = 0.0f;
    }
    Frames(2);
    // Button (x -120..120, ends rounded with radius 40): the band covers x -120..-58.
    EXPECT_GT(At({-90, 150})[0], 200) << "the band is not drawn on the button";
    EXPECT_EQ(At({-115, 185}), BLACK) << "the band shows outside the rounded top corner";
    EXPECT_EQ(At({-115, 115}), BLACK) << "the band shows outside the rounded bottom corner";
    // Icon (x -80..80, a disc of radius 80): the band covers x -86..-38.
    EXPECT_GT(At({-50, -100})[0], 200) << "the band is not drawn on the picture";
    EXPECT_EQ(At({-70, -30}), BLACK) << "the band shows where the picture is clear";
    EXPECT_EQ(At({-70, -170}), BLACK) << "the band shows where the picture is clear";
    fs::remove_all(root);
}

} // namespace
} // namespace engine
