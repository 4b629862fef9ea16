// The interface's costs per element: a layout pass and hit tests over 1 000 elements, text
// shaped and its glyphs put in the atlas (10 000 glyphs), and the draw items of a full screen.
// Items per second in the output are elements, glyphs or draw items.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int ELEMENTS = 1000;
constexpr int GLYPHS = 10000;

// A canvas holding a grid of 1 000 buttons (an image each) in 25 rows of 40.
struct Grid {
    engine::World world;
    engine::Canvas* canvas = nullptr;
    engine::UiSystem* ui = nullptr;
    Grid() {
        engine::Screen::SetSize(1080, 1920);
        engine::GameObject* root = world.CreateObject("Canvas");
        canvas = root->AddComponent<engine::Canvas>();
        ui = &engine::UiSystem::Of(world);
        engine::GameObject* panel = world.CreateObject("Grid", root);
        engine::RectOf(*panel).Stretch();
        auto* grid = panel->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {8, 24};
        grid->spacing = {1, 1};
        grid->constraint = engine::GridConstraint::FixedColumnCount;
        grid->constraintCount = 40;
        for (int i = 0; i < ELEMENTS; ++i) {
            engine::GameObject* cell = world.CreateObject("Cell" + std::to_string(i), panel);
            engine::RectOf(*cell);
            cell->AddComponent<engine::Image>()->SetShape(
                i % 3 == 0 ? engine::ImageShape::RoundedRect : engine::ImageShape::None);
            cell->AddComponent<engine::Button>();
        }
        ui->UpdateLayout();
    }
};

void BM_LayoutPass(benchmark::State& state) {
    Grid grid;
    for (auto _ : state) {
        grid.ui->UpdateLayout();
    }
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
    Grid grid;
    int i = 0;
    for (auto _ : state) {
        const glm::vec2 at(static_cast<float>((i * 37) % 1080),
                           static_cast<float>((i * 53) % 1920));
        benchmark::DoNotOptimize(grid.ui->RaycastTop(at));
        ++i;
    }
    // One test walks every element of the canvas.
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_DrawFullScreen(benchmark::State& state) {
    Grid grid;
    std::size_t items = 0;
    for (auto _ : state) {
        const auto lists = grid.ui->BuildDrawLists();
        items = lists.front().items.size();
        benchmark::DoNotOptimize(lists);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items));
}
BENCHMARK(BM_DrawFullScreen)->Unit(benchmark::kMicrosecond);

// 10 000 glyphs of mixed English, Russian and Arabic text, laid out at twenty sizes so that
// the atlas keeps filling.
void BM_ShapeAndFillAtlas(benchmark::State& state) {
    const std::string line = "Ride the line 123 \xD0\x9C\xD1\x87\xD0\xB8\xD1\x81\xD1\x8C "
                             "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ";
    std::string text;
    while (text.size() < GLYPHS) {
        text += line;
    }
    engine::TextSettings settings;
    settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto font = std::make_unique<engine::Font>(engine::Font::FindDefaultFile());
        state.ResumeTiming();
        std::size_t glyphs = 0;
        for (int size = 10; glyphs < GLYPHS; size += 2) {
            settings.fontSize = size + (round % 2);
            const auto layout =
                engine::TextGenerator::Generate(*font, text.substr(0, 500), settings, {400, 10000});
            glyphs += layout.quads.size();
        }
        benchmark::DoNotOptimize(font->atlas().pixels().data());
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * GLYPHS);
}
BENCHMARK(BM_ShapeAndFillAtlas)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
