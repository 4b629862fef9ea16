// Frame time of the render showcase, software-rendered (llvmpipe in a virtual display of its
// own), with 500 extra visible models beside the same scene with shadows off and with 50 models;
// each reports its draw calls per frame. Beside them, a full screen of interface (a grid of
// 1 000 labelled buttons over a panel) laid out and drawn, frame by frame, and the interface's
// own work in a level's frame, to print its share of that frame.

#include "bench/common/Goals.h"
#include "bench/common/TimesReporter.h"
#include "tests/gl/Xvfb.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Window.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

using namespace engine;

// The display and the window for the whole run.
struct Platform {
    test::Xvfb xvfb;
    std::unique_ptr<Window> window;
    Platform() {
        // Four rendering threads for llvmpipe unless the caller chose otherwise: the frame goals
        // are set for a software renderer on four threads.
        setenv("LP_NUM_THREADS", "4", 0);
        if (xvfb.error().empty()) {
            window = std::make_unique<Window>(Window::Options{});
        }
        Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "content");
        RegisterRenderComponents();
        RegisterRenderPlatformComponents();
        RegisterParticleTypes();
        RegisterAudioComponents();
    }
};

Platform& ThePlatform() {
    static Platform platform;
    return platform;
}

// The world's renderer on the run's window at 60 frames a second; none (the benchmark skipped)
// without a window.
GlRenderer* DrawnBy(benchmark::State& state, World& world) {
    Platform& platform = ThePlatform();
    if (!platform.window) {
        state.SkipWithError("no window under Xvfb");
        return nullptr;
    }
    Screen::SetSize(platform.window->drawableWidth(), platform.window->drawableHeight());
    world.SetFrameTime(1.0 / 60.0);
    return &world.AddSystem<GlRenderer>(*platform.window);
}

// The showcase with models extra boxes in rows along the road, all in front of the camera.
void Showcase(benchmark::State& state, int models, bool shadows) {
    World world;
    GlRenderer* drawn = DrawnBy(state, world);
    if (!drawn) {
        return;
    }
    GlRenderer& renderer = *drawn;
    ParticleSimulation::Of(world);
    renderer.SetShadowsEnabled(shadows);
    Assets::Instantiate("Scenes/Showcase");
    auto box = Primitives::Shared("Box");
    auto material = std::make_shared<Material>("Standard");
    material->SetColor(Color(0.8f, 0.6f, 0.3f, 1.0f));
    for (int i = 0; i < models; ++i) {
        GameObject* object = world.CreateObject("Crate");
        object->transform().SetPosition(
            {-3.0f + float(i % 10) * 0.66f, 0.2f, 4.0f + float(i / 10) * 0.8f});
        object->transform().SetLocalScale(glm::vec3(0.3f));
        auto* r = object->AddComponent<MeshRenderer>();
        r->SetMesh(box);
        r->SetSharedMaterial(material);
    }
    for (int i = 0; i < 5; ++i) {
        world.Step(); // warm the caches
    }
    double drawCalls = 0;
    for (auto _ : state) {
        world.Step();
        drawCalls += renderer.stats().drawCalls;
    }
    state.counters["draw_calls_per_frame"] = drawCalls / double(state.iterations());
    world.Shutdown();
}

// A screen filled with interface: a panel and a grid of 1 000 buttons (rounded and plain
// images, each with a short label), drawn over the cleared screen of a world without cameras.
void BM_FullScreenInterface(benchmark::State& state) {
    World world;
    GlRenderer* drawn = DrawnBy(state, world);
    if (!drawn) {
        return;
    }
    GlRenderer& renderer = *drawn;
    UiSystem::Of(world);
    GameObject* root = world.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    GameObject* panel = world.CreateObject("Panel", root);
    RectOf(*panel).Stretch();
    panel->AddComponent<Image>()->SetShape(ImageShape::RoundedRect);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {8.5f, 24};
    grid->spacing = {0.5f, 1};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 40;
    for (int i = 0; i < 1000; ++i) {
        GameObject* cell = world.CreateObject("Cell" + std::to_string(i), panel);
        RectOf(*cell);
        auto* image = cell->AddComponent<Image>();
        image->SetShape(i % 3 == 0 ? ImageShape::RoundedRect : ImageShape::None);
        image->SetColor(Color(0.2f + float(i % 7) * 0.1f, 0.3f, 0.5f, 1.0f));
        cell->AddComponent<Button>();
        GameObject* label = world.CreateObject("Label", cell);
        RectOf(*label).Stretch();
        auto* text = label->AddComponent<Text>();
        text->SetText(std::to_string(i % 100));
        text->SetFontSize(6);
    }
    for (int i = 0; i < 5; ++i) {
        world.Step(); // the atlas filled, the meshes made
    }
    double drawCalls = 0;
    for (auto _ : state) {
        world.Step();
        drawCalls += renderer.stats().interfaceDrawCalls;
    }
    state.counters["interface_draw_calls_per_frame"] = drawCalls / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 2000); // the images and the labels
    world.Shutdown();
}

void BM_Showcase500Shadows(benchmark::State& state) {
    Showcase(state, 500, true);
}
void BM_Showcase500NoShadows(benchmark::State& state) {
    Showcase(state, 500, false);
}
void BM_Showcase50Shadows(benchmark::State& state) {
    Showcase(state, 50, true);
}

// A frame of a level as the player sees it: the showcase's road, sky, light and effects with 500
// crates in rows (one mesh and material, as a level's repeated props are), under a heads-up
// interface of 60 controls (buttons with labels in rows, a panel, counters), shadows on. Its
// wall time per frame is held against the frame of a 60 Hz display, software-rendered on four
// llvmpipe threads; it reports the frame's draw calls.
// Builds the level of BM_LevelFrame into a world: the showcase, 500 crates and the heads-up
// interface of 60 controls.
void BuildLevel(World& world) {
    ParticleSimulation::Of(world);
    UiSystem::Of(world);
    Assets::Instantiate("Scenes/Showcase");
    auto box = Primitives::Shared("Box");
    auto material = std::make_shared<Material>("Standard");
    material->SetColor(Color(0.8f, 0.6f, 0.3f, 1.0f));
    for (int i = 0; i < 500; ++i) {
        GameObject* object = world.CreateObject("Crate");
        object->transform().SetPosition(
            {-3.0f + float(i % 10) * 0.66f, 0.2f, 4.0f + float(i / 10) * 0.8f});
        object->transform().SetLocalScale(glm::vec3(0.3f));
        auto* r = object->AddComponent<MeshRenderer>();
        r->SetMesh(box);
        r->SetSharedMaterial(material);
    }
    GameObject* root = world.CreateObject("HUD");
    root->AddComponent<Canvas>();
    GameObject* bar = world.CreateObject("Bar", root);
    RectTransform& barRect = RectOf(*bar);
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({0, 120});
    bar->AddComponent<Image>()->SetShape(ImageShape::RoundedRect);
    auto* grid = bar->AddComponent<GridLayoutGroup>();
    grid->cellSize = {34, 26};
    grid->spacing = {2, 2};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 10;
    for (int i = 0; i < 59; ++i) {
        GameObject* control = world.CreateObject("Control" + std::to_string(i), bar);
        RectOf(*control);
        auto* image = control->AddComponent<Image>();
        image->SetShape(i % 2 == 0 ? ImageShape::RoundedRect : ImageShape::None);
        image->SetColor(Color(0.2f, 0.3f + float(i % 5) * 0.1f, 0.6f, 0.9f));
        control->AddComponent<Button>();
        GameObject* label = world.CreateObject("Label", control);
        RectOf(*label).Stretch();
        auto* text = label->AddComponent<Text>();
        text->SetText(std::to_string(i * 7));
        text->SetFontSize(10);
    }
}

void BM_LevelFrame(benchmark::State& state) {
    World world;
    GlRenderer* drawn = DrawnBy(state, world);
    if (!drawn) {
        return;
    }
    GlRenderer& renderer = *drawn;
    BuildLevel(world);
    for (int i = 0; i < 5; ++i) {
        world.Step(); // warm the caches, fill the atlas
    }
    double drawCalls = 0;
    double interfaceDrawCalls = 0;
    for (auto _ : state) {
        world.Step();
        drawCalls += renderer.stats().drawCalls;
        interfaceDrawCalls += renderer.stats().interfaceDrawCalls;
    }
    state.counters["draw_calls_per_frame"] = drawCalls / double(state.iterations());
    state.counters["interface_draw_calls_per_frame"] =
        interfaceDrawCalls / double(state.iterations());
    world.Shutdown();
}

// A mouse held still over the heads-up's fifth control, hovering as a player's does between
// clicks: the pointer's hit test runs every frame.
class HoveringMouse : public PointerSource {
public:
    void Poll(std::vector<PointerSample>& out) override {
        out.push_back({0, {float(Screen::width()) * 0.45f, float(Screen::height()) - 20.0f}});
    }
};

// The interface's own work in a frame of BM_LevelFrame, on the same level, without the driver:
// both layout passes, the hovering mouse's hit test and pointer events, the draw lists and their
// batching plan. Its CPU time beside the frame's wall time is the interface's share of a frame.
void BM_LevelFrameInterface(benchmark::State& state) {
    World world;
    Screen::SetSize(540, 960); // the window's size in BM_LevelFrame
    world.SetFrameTime(1.0 / 60.0);
    BuildLevel(world);
    UiSystem& ui = UiSystem::Of(world);
    ui.SetPointerSource(std::make_unique<HoveringMouse>());
    for (int i = 0; i < 5; ++i) {
        world.Step(); // the atlas filled, the meshes made
    }
    UiBatcher batcher;
    std::size_t items = 0;
    for (auto _ : state) {
        ui.OnFrameBegin();
        ui.OnLateUpdate();
        const std::vector<UiDrawList> lists = ui.BuildDrawLists();
        for (const UiDrawList& list : lists) {
            items += batcher.Plan(list.items, Screen::width(), Screen::height()).order.size();
        }
    }
    benchmark::DoNotOptimize(items);
    world.Shutdown();
}

// What the game itself holds with that level loaded: the heap in use (malloc's own count,
// mallinfo2) after building it and running five frames, less the heap in use before, in a world
// without the renderer, so that the software GL driver's allocations (most of the process's
// peak in the windowed showcase) are not counted. Beside it the process's peak resident size so
// far, with the windowed frames above, for comparison.
void BM_LevelHeap(benchmark::State& state) {
    ThePlatform(); // the component types registered (and the driver loaded, before counting)
    double heapMb = 0;
    for (auto _ : state) {
        const struct mallinfo2 before = mallinfo2();
        {
            World world;
            world.SetFrameTime(1.0 / 60.0);
            BuildLevel(world);
            for (int i = 0; i < 5; ++i) {
                world.Step();
            }
            const struct mallinfo2 after = mallinfo2();
            heapMb =
                (double(after.uordblks + after.hblkhd) - double(before.uordblks + before.hblkhd)) /
                (1024.0 * 1024.0);
            world.Shutdown();
        }
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["game_heap_mb"] = heapMb;
    state.counters["process_peak_mb"] = double(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LevelFrameInterface)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelHeap)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Showcase500Shadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Showcase500NoShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Showcase50Shadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullScreenInterface)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

// The figures: the level frame's wall time (median of the repetitions) against 16.7 ms, and its
// draw calls a frame.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::bench::WallTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const auto level = reporter.times.find("BM_LevelFrame"); level != reporter.times.end()) {
        ::bench::PrintFigure("level_frame_ms_llvmpipe_4_threads", level->second,
                             ::bench::Goal::AtMost, 1000.0 / 60.0);
        const auto& counters = reporter.counters["BM_LevelFrame"];
        if (const auto calls = counters.find("draw_calls_per_frame"); calls != counters.end()) {
            std::printf("level frame: %.0f draw calls a frame\n", calls->second.value);
            ::bench::PrintFigure("level_frame_draw_calls", calls->second.value,
                                 ::bench::Goal::None);
        }
    }
    // The interface's work is the main thread's alone: its CPU time is what it adds to a frame.
    const auto frame = reporter.times.find("BM_LevelFrame");
    const auto ui = reporter.cpuTimes.find("BM_LevelFrameInterface");
    if (frame != reporter.times.end() && ui != reporter.cpuTimes.end() && frame->second > 0.0) {
        std::printf("level frame: the interface %.3f ms of %.1f ms (%.2f %%)\n", ui->second,
                    frame->second, 100.0 * ui->second / frame->second);
        ::bench::PrintFigure("level_frame_interface_ms", ui->second, ::bench::Goal::None);
        ::bench::PrintFigure("level_frame_interface_share_percent",
                             100.0 * ui->second / frame->second, ::bench::Goal::None);
    }
    const auto& heap = reporter.counters["BM_LevelHeap"];
    if (const auto game = heap.find("game_heap_mb"); game != heap.end()) {
        const double peak = heap.at("process_peak_mb").value;
        std::printf("level loaded: the game's heap %.1f MB, the process's peak %.1f MB\n",
                    game->second.value, peak);
        ::bench::PrintFigure("level_game_heap_mb", game->second.value, ::bench::Goal::AtMost,
                             100.0);
        ::bench::PrintFigure("process_peak_mb_with_gl_driver", peak, ::bench::Goal::None);
    }
    benchmark::Shutdown();
    return 0;
}
