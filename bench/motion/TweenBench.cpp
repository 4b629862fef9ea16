// 1 000 tweens running at once, one frame at a time, as a busy level has them (coins spinning,
// windows sliding, props bobbing): moves, local rotations with a yoyo loop, scales and material
// colours, all endless so that every frame moves every one. Beside it, the same value updates
// written by hand, to show what the tween machinery costs on top of the transform writes.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int TWEENS = 1000;

// One frame with 1 000 running tweens: per-tween cost in the "per_tween" counter.
void BM_TweensPerFrame(benchmark::State& state) {
    World world;
    TweenRunner::Of(world);
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < TWEENS; ++i) {
        GameObject* object = world.CreateObject("Tweened");
        Transform& t = object->transform();
        switch (i % 4) {
        case 0:
            Tweens::Move(t, {0, 1, static_cast<float>(i)}, 1.0f)->SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::LocalRotate(t, glm::vec3(0, 0, 30), 0.7f)
                ->SetEase(Ease::OutCubic)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        case 2:
            Tweens::Scale(t, 1.5f, 0.4f)->SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
            break;
        default:
            materials.push_back(std::make_shared<Material>());
            Tweens::MaterialColor(materials.back(), Color(1, 0, 0, 0.5f), 0.5f)->SetLoops(-1);
            break;
        }
    }
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * TWEENS);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * TWEENS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensPerFrame)->Unit(benchmark::kMicrosecond);

// The peer: an empty world frame plus the same 1 000 value writes done in a plain loop.
void BM_HandWrittenUpdatesPerFrame(benchmark::State& state) {
    World world;
    std::vector<Transform*> transforms;
    for (int i = 0; i < TWEENS; ++i) {
        transforms.push_back(&world.CreateObject("Moved")->transform());
    }
    float t = 0.0f;
    for (auto _ : state) {
        world.Step();
        t += 1.0f / 60.0f;
        const float s = t - static_cast<float>(static_cast<int>(t));
        for (int i = 0; i < TWEENS; ++i) {
            transforms[static_cast<std::size_t>(i)]->SetLocalPosition(
                {0, s, static_cast<float>(i) * s});
        }
        benchmark::DoNotOptimize(transforms.front());
    }
    state.SetItemsProcessed(state.iterations() * TWEENS);
    state.counters["per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * TWEENS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandWrittenUpdatesPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
