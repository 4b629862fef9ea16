// Frame time of the render showcase, software-rendered (llvmpipe in a virtual display of its
// own), with 500 extra visible models beside the same scene with shadows off and with 50 models;
// each reports its draw calls per frame. Beside them, a full screen of interface (a grid of
// 1 000 labelled buttons over a panel) laid out and drawn, frame by frame.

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
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace engine;

// The display and the window for the whole run.
struct Platform {
    test::Xvfb xvfb;
    std::unique_ptr<Window> window;
    Platform() {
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

BENCHMARK(BM_Showcase500Shadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Showcase500NoShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Showcase50Shadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullScreenInterface)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
