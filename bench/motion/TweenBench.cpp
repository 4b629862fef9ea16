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

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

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

// The peer: an empty world frame plus the same 1 000 animations written by hand in a plain loop:
// the same objects doing the same moves (world position, OutQuad, yoyo), local rotations
// (OutCubic, yoyo), scales (OutBack, yoyo) and material colours (OutQuad, restarting), with the
// same durations, each eased and written through the same setters every frame. Checked against the
// tweens' side: one object of each kind is at the same pose and colour on both sides after the same
// frames (to float rounding; PeerMatchesTweens checks it before every run), so that the peer does
// all of the tweens' value work and only the tween machinery is left between them. An earlier peer
// wrote only linear positions, a quarter of this.
namespace peer {

float Yoyo(float t, float duration) {
    const float phase = t / duration;
    const float cycle = phase - 2.0f * std::floor(phase * 0.5f); // 0..2
    return cycle <= 1.0f ? cycle : 2.0f - cycle;
}
float Restart(float t, float duration) {
    const float phase = t / duration;
    return phase - std::floor(phase);
}
// The tweens' default ease.
float OutQuad(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u;
}
float OutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float OutBack(float t) {
    constexpr float C1 = 1.70158f;
    constexpr float C3 = C1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + C3 * u * u * u + C1 * u * u;
}

} // namespace peer

// Whether the hand-written values are the tweens' ones: one object of each kind tweened as in
// BM_TweensPerFrame, stepped frames frames, against the peer's formulas at that time.
bool PeerMatchesTweens(int frames) {
    World world;
    TweenRunner::Of(world);
    Transform& moved = world.CreateObject("Moved")->transform();
    Transform& turned = world.CreateObject("Turned")->transform();
    Transform& grown = world.CreateObject("Grown")->transform();
    auto material = std::make_shared<Material>();
    const Color colorFrom = material->color();
    Tweens::Move(moved, {0, 1, 5}, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    Tweens::LocalRotate(turned, glm::vec3(0, 0, 30), 0.7f)
        ->SetEase(Ease::OutCubic)
        .SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(grown, 1.5f, 0.4f)->SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    Tweens::MaterialColor(material, Color(1, 0, 0, 0.5f), 0.5f)->SetLoops(-1);
    for (int i = 0; i < frames; ++i) {
        world.Step();
    }
    const float t = static_cast<float>(frames) / 60.0f;
    const glm::quat rotationTo(glm::radians(glm::vec3(0, 0, 30)));
    const glm::quat turn =
        glm::slerp(glm::quat(1, 0, 0, 0), rotationTo, peer::OutCubic(peer::Yoyo(t, 0.7f)));
    const Color tint =
        Color::Lerp(colorFrom, Color(1, 0, 0, 0.5f), peer::OutQuad(peer::Restart(t, 0.5f)));
    constexpr float CLOSE = 2e-3f;
    return glm::length(moved.position() - glm::vec3(0, 1, 5) * peer::OutQuad(peer::Yoyo(t, 1.0f))) <
               CLOSE &&
           std::abs(glm::dot(turned.localRotation(), turn)) > 1.0f - CLOSE &&
           std::abs(grown.localScale().x - (1.0f + 0.5f * peer::OutBack(peer::Yoyo(t, 0.4f)))) <
               CLOSE &&
           std::abs(material->color().r - tint.r) < CLOSE &&
           std::abs(material->color().a - tint.a) < CLOSE;
}

void BM_HandWrittenUpdatesPerFrame(benchmark::State& state) {
    for (int frames : {7, 31, 100}) {
        if (!PeerMatchesTweens(frames)) {
            state.SkipWithError("the hand-written values are not the tweens' values");
            return;
        }
    }
    World world;
    std::vector<Transform*> transforms;
    std::vector<glm::vec3> targets;
    std::vector<std::shared_ptr<Material>> materials;
    const glm::quat rotationFrom(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat rotationTo(glm::radians(glm::vec3(0, 0, 30)));
    const Color colorTo(1, 0, 0, 0.5f);
    for (int i = 0; i < TWEENS; ++i) {
        transforms.push_back(&world.CreateObject("Moved")->transform());
        targets.push_back({0, 1, static_cast<float>(i)});
        if (i % 4 == 3) {
            materials.push_back(std::make_shared<Material>());
        }
    }
    const Color colorFrom = materials.front()->color();
    world.Step();
    float t = 0.0f;
    for (auto _ : state) {
        world.Step();
        t += 1.0f / 60.0f;
        const float move = peer::OutQuad(peer::Yoyo(t, 1.0f));
        const float turn = peer::OutCubic(peer::Yoyo(t, 0.7f));
        const float grow = peer::OutBack(peer::Yoyo(t, 0.4f));
        const float tint = peer::OutQuad(peer::Restart(t, 0.5f));
        std::size_t material = 0;
        for (int i = 0; i < TWEENS; ++i) {
            Transform& transform = *transforms[static_cast<std::size_t>(i)];
            switch (i % 4) {
            case 0:
                transform.SetPosition(targets[static_cast<std::size_t>(i)] * move);
                break;
            case 1:
                transform.SetLocalRotation(glm::slerp(rotationFrom, rotationTo, turn));
                break;
            case 2:
                transform.SetLocalScale(glm::vec3(1.0f + 0.5f * grow));
                break;
            default:
                materials[material++]->SetColor(Color::Lerp(colorFrom, colorTo, tint));
                break;
            }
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
