#include "tests/gl/SuiteWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gl/GlInterface.h"
#include "engine/gl/GlResources.h"
#include "engine/gl/Shader.h"
#include "engine/gl/Window.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <GL/glew.h>
#include <SDL.h>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The interface drawn by a GlInterface of the test's own, batched and item by item, into a window
// of the suite's own (on the display the binary already runs, or an Xvfb of its own); the GL
// context current before is made current again afterwards for the binary's other drawing tests.
class InterfaceBatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { suite.Open("Rushline interface batch tests"); }
    static void TearDownTestSuite() { suite.Close(); }

    void SetUp() override {
        ASSERT_TRUE(suite.error().empty()) << suite.error();
        window = suite.window();
        width = window->drawableWidth();
        height = window->drawableHeight();
        Screen::SetSize(width, height);
        shaders = std::make_unique<ShaderLibrary>();
        resources = std::make_unique<GlResources>();
        ui = std::make_unique<GlInterface>();
        pictures = fs::temp_directory_path() / ("rushline-batch-" + std::to_string(::getpid()));
        WritePictures();
        Assets::SetRoot(pictures);
        UiSystem::Of(world);
        canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        world.Shutdown();
        ui.reset();
        resources.reset();
        shaders.reset();
        Assets::SetRoot(fs::path(RUSHLINE_SOURCE_DIR) / "content");
        fs::remove_all(pictures);
    }

    // A soft round dot, half see-through at its rim ("Sprites/Dot"), and a see-through block of
    // colour ("Sprites/Block").
    void WritePictures() {
        constexpr int SIZE = 16;
        std::vector<std::uint8_t> dot(SIZE * SIZE * 4, 0);
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const float dx = float(x) + 0.5f - SIZE * 0.5f, dy = float(y) + 0.5f - SIZE * 0.5f;
                std::uint8_t* p = &dot[std::size_t(y * SIZE + x) * 4];
                p[0] = std::uint8_t(x * 16);
                p[1] = 200;
                p[2] = std::uint8_t(y * 16);
                p[3] = dx * dx + dy * dy <= SIZE * SIZE * 0.25f ? (dx > 3 ? 128 : 255) : 0;
            }
        }
        fs::create_directories(pictures / "Sprites");
        ASSERT_TRUE(stbi_write_png((pictures / "Sprites/Dot.png").string().c_str(), SIZE, SIZE, 4,
                                   dot.data(), SIZE * 4));
    }

    GameObject& Child(const std::string& name, GameObject& parent) {
        GameObject* object = world.CreateObject(name, &parent);
        RectOf(*object);
        return *object;
    }

    // Draws every list over a grey screen and reads the frame back (RGBA rows bottom to top);
    // draws counts the draw calls.
    std::vector<std::uint8_t> Frame(bool batching, int& draws) {
        world.Step(); // lays the interface out
        ui->SetBatching(batching);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draws = 0;
        for (const UiDrawList& list : UiSystem::Of(world).BuildDrawLists()) {
            draws += ui->Draw(list, shaders->Program("ui"), *resources, width, height);
        }
        glFinish();
        std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static inline test::SuiteWindow suite;
    Window* window = nullptr;

    int width = 0;
    int height = 0;
    std::unique_ptr<ShaderLibrary> shaders;
    std::unique_ptr<GlResources> resources;
    std::unique_ptr<GlInterface> ui;
    fs::path pictures;
    World world;
    Canvas* canvas = nullptr;
};

// A grid of see-through buttons (plain, rounded and pictures) and their labels, some labels wider
// than their cells and over their neighbours, at fractional pixel positions, over a panel; a
// masked strip cut through the middle, a shine on some buttons, rows of tiles that overlap their
// neighbours by slivers and a see-through cover over part of it all. Batched, it takes a handful of
// draw calls, and the frame is the same to the last bit of every pixel as the one drawn item by
// item.
TEST_F(InterfaceBatch, BatchedFrameIsTheFrameDrawnItemByItem) {
    GameObject& root = canvas->gameObject();
    GameObject& panel = Child("Panel", root);
    RectOf(panel).Stretch({3.25f, 3.25f}, {-3.25f, -3.25f});
    Image* back = panel.AddComponent<Image>();
    back->SetShape(ImageShape::RoundedRect);
    back->SetColor(Color(0.1f, 0.15f, 0.3f, 0.9f));
    auto* grid = panel.AddComponent<GridLayoutGroup>();
    grid->cellSize = {37.3f, 23.7f};
    grid->spacing = {1.35f, 0.5f};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 13;
    int cells = 0;
    for (int i = 0; i < 13 * 30; ++i, ++cells) {
        GameObject& cell = Child("Cell" + std::to_string(i), panel);
        auto* image = cell.AddComponent<Image>();
        if (i % 5 == 0) {
            image->SetSprite("Sprites/Dot");
        } else {
            image->SetShape(i % 3 == 0 ? ImageShape::RoundedRect : ImageShape::None);
        }
        image->SetColor(Color(0.2f + float(i % 7) * 0.1f, 0.3f, 0.5f + float(i % 4) * 0.1f,
                              0.55f + float(i % 3) * 0.2f));
        if (i % 11 == 0) {
            auto* shine = cell.AddComponent<Shine>();
            shine->SetColor(Color(1, 1, 0.8f, 0.7f));
            shine->width = 0.4f;
            shine->speed = 0.0f;
            shine->Advance(0.35f);
        }
        GameObject& label = Child("Label", cell);
        if (i % 4 == 0) {
            RectOf(label).Stretch({-14.5f, -3.0f}, {14.5f, 3.0f}); // over its neighbours
        } else {
            RectOf(label).Stretch();
        }
        auto* text = label.AddComponent<Text>();
        text->SetText(i % 4 == 0 ? "Wide " + std::to_string(i) : std::to_string(i));
        text->SetFontSize(11);
        text->SetColor(Color(1, 1, 1, 0.8f));
    }
    GameObject& strip = Child("Strip", root);
    RectOf(strip).SetSizeDelta({301.3f, 121.7f});
    strip.AddComponent<RectMask>();
    for (int i = 0; i < 12; ++i) {
        GameObject& tile = Child("Tile" + std::to_string(i), strip);
        RectOf(tile).SetAnchoredPosition(
            {-180.0f + float(i) * 33.3f, float(i % 3) * 25.0f - 25.0f});
        RectOf(tile).SetSizeDelta({40.0f, 90.0f});
        tile.AddComponent<Image>()->SetColor(Color(0.9f, 0.3f, 0.2f, 0.6f));
        GameObject& caption = Child("Caption", tile);
        RectOf(caption).Stretch();
        caption.AddComponent<Text>()->SetText("Clip");
    }
    // Rows of plain and pictured tiles in turn: overlapping their neighbours by a fifth of a
    // pixel, touching them exactly, or overlapping by a pixel and a half, at shifting fractions.
    const float steps[] = {10.17f, 10.37f, 8.87f};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 32; ++i) {
            GameObject& tile = Child("Row" + std::to_string(row), root);
            RectOf(tile).SetPivot({0, 0});
            RectOf(tile).SetAnchoredPosition(
                {-165.0f + float(i) * steps[row], 130.0f + float(row) * 12.3f});
            RectOf(tile).SetSizeDelta({10.37f, 11.0f});
            auto* image = tile.AddComponent<Image>();
            if (i % 2) {
                image->SetSprite("Sprites/Block");
            }
            image->SetColor(Color(0.8f, 0.2f + float(i % 5) * 0.15f, 0.1f, 0.6f));
        }
    }
    GameObject& cover = Child("Cover", root);
    RectOf(cover).SetAnchoredPosition({40.5f, -200.25f});
    RectOf(cover).SetSizeDelta({250.0f, 180.0f});
    cover.AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.45f));

    int batchedDraws = 0, itemDraws = 0;
    const std::vector<std::uint8_t> batched = Frame(true, batchedDraws);
    const std::vector<std::uint8_t> byItem = Frame(false, itemDraws);

    ASSERT_EQ(batched.size(), byItem.size());
    std::size_t differing = 0, first = batched.size();
    for (std::size_t i = 0; i < batched.size(); ++i) {
        if (batched[i] != byItem[i]) {
            ++differing;
            first = std::min(first, i);
        }
    }
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 % std::size_t(width) << ", "
                             << first / 4 / std::size_t(width);
    // The scene is really there: many colours drawn, and every item a draw call of its own
    // when not batched.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < byItem.size(); i += 4) {
        colours.insert(std::uint32_t(byItem[i]) << 16 | std::uint32_t(byItem[i + 1]) << 8 |
                       byItem[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(itemDraws, 2 * cells);
    EXPECT_LT(batchedDraws * 10, itemDraws)
        << batchedDraws << " against " << itemDraws << " item by item";
}

} // namespace
} // namespace engine
