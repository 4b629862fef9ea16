// One physics step of a busy scene (200 bodies falling into a pit, 50 triggers) and 1 000 ray
// casts into it, through the physics system and through Bullet's own calls on the same world,
// in the same run. The wrapper's work is everything on top of Bullet: taking the transforms in,
// writing the poses back, the pair bookkeeping and the contact hooks, the query filters. At the
// end it prints the wrapper's overhead over Bullet. Last, the moves of many static colliders among
// many bodies taken in, which has no peer.
#include "bench/common/TimesReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactCounter.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int BODIES = 200;
constexpr int TRIGGERS = 50;
constexpr int RAYS = 1000;
constexpr int WARM_UP_STEPS = 25; // bodies in flight and in contact, none asleep
constexpr float STEP = 0.02f;

// The scene, built the same way for every benchmark so that both sides simulate the same thing.
struct Scene {
    engine::World world;
    engine::PhysicsSystem& physics;
    Scene() : physics(world.AddSystem<engine::PhysicsSystem>()) {
        auto box = [&](const std::string& name, glm::vec3 p, glm::vec3 size) {
            engine::GameObject* o = world.CreateObject(name);
            o->transform().SetPosition(p);
            o->AddComponent<engine::BoxCollider>()->SetSize(size);
            return o;
        };
        box("Floor", {0, -0.5f, 0}, {30, 1, 30});
        box("WallA", {-15, 5, 0}, {1, 10, 30});
        box("WallB", {15, 5, 0}, {1, 10, 30});
        box("WallC", {0, 5, -15}, {30, 10, 1});
        box("WallD", {0, 5, 15}, {30, 10, 1});
        for (int i = 0; i < TRIGGERS; ++i) {
            engine::GameObject* t = box("Trigger" + std::to_string(i),
                                        {-12.0f + 2.5f * static_cast<float>(i % 10), 1.0f,
                                         -12.0f + 5.0f * static_cast<float>(i / 10)},
                                        {2, 2, 2});
            t->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
            t->AddComponent<engine::ContactCounter>();
        }
        for (int i = 0; i < BODIES; ++i) {
            engine::GameObject* b = world.CreateObject("Body" + std::to_string(i));
            b->transform().SetPosition({-12.0f + 1.3f * static_cast<float>(i % 20),
                                        1.0f + 1.2f * static_cast<float>(i / 20),
                                        -6.0f + 0.7f * static_cast<float>(i % 7)});
            if (i % 2 == 0) {
                b->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
            } else {
                b->AddComponent<engine::SphereCollider>()->SetRadius(0.45f);
            }
            b->AddComponent<engine::Rigidbody>();
            b->AddComponent<engine::ContactCounter>();
        }
        for (int i = 0; i < WARM_UP_STEPS; ++i) {
            physics.OnFixedStep(STEP);
        }
    }
    btDiscreteDynamicsWorld& native() {
        return *static_cast<btDiscreteDynamicsWorld*>(physics.nativeWorld());
    }
};

// Steps measured in pairs: a fresh scene per batch, the same number of steps on each side.
constexpr int STEPS_PER_BATCH = 10;

void BM_PhysicsSystemStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < STEPS_PER_BATCH; ++i) {
            scene->physics.OnFixedStep(STEP);
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STEPS_PER_BATCH);
}

void BM_BulletStepSimulation(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        btDiscreteDynamicsWorld& native = scene->native();
        state.ResumeTiming();
        for (int i = 0; i < STEPS_PER_BATCH; ++i) {
            native.stepSimulation(STEP, 0, STEP);
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STEPS_PER_BATCH);
}

// Both sides in one loop, alternating steps on two identical scenes, so that a busy machine
// slows both alike: the overhead printed at the end comes from these sums. Which side is built
// last (and so starts with its scene in the cache) and which steps first in each pair swap from
// batch to batch, so that neither side keeps the better place.
double g_ourStepSeconds = 0.0;
double g_bulletStepSeconds = 0.0;

void BM_StepSideBySide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    bool oursFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> ours;
        std::unique_ptr<Scene> theirs;
        if (oursFirst) {
            theirs = std::make_unique<Scene>();
            ours = std::make_unique<Scene>();
        } else {
            ours = std::make_unique<Scene>();
            theirs = std::make_unique<Scene>();
        }
        btDiscreteDynamicsWorld& native = theirs->native();
        auto stepOurs = [&] {
            const auto t0 = Clock::now();
            ours->physics.OnFixedStep(STEP);
            g_ourStepSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        };
        auto stepBullet = [&] {
            const auto t0 = Clock::now();
            native.stepSimulation(STEP, 0, STEP);
            g_bulletStepSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        };
        for (int i = 0; i < STEPS_PER_BATCH; ++i) {
            if (oursFirst) {
                stepOurs();
                stepBullet();
            } else {
                stepBullet();
                stepOurs();
            }
        }
        oursFirst = !oursFirst;
        ours.reset();
        theirs.reset();
        state.ResumeTiming();
    }
}

// The rays: a grid over the pit, straight down, 20 m long.
glm::vec3 RayOrigin(int i) {
    return {-14.0f + 28.0f * static_cast<float>(i % 40) / 40.0f, 15.0f,
            -14.0f + 28.0f * static_cast<float>(i / 40) / 25.0f};
}

void BM_PhysicsSystemRaycast(benchmark::State& state) {
    Scene scene;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAYS; ++i) {
            engine::RaycastHit hit;
            hits += scene.physics.Raycast(RayOrigin(i), {0, -1, 0}, hit, 20.0f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * RAYS);
}

void BM_BulletRayTest(benchmark::State& state) {
    Scene scene;
    btDiscreteDynamicsWorld& native = scene.native();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAYS; ++i) {
            const glm::vec3 o = RayOrigin(i);
            const btVector3 from(o.x, o.y, o.z);
            const btVector3 to(o.x, o.y - 20.0f, o.z);
            btCollisionWorld::ClosestRayResultCallback closest(from, to);
            native.rayTest(from, to, closest);
            hits += closest.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * RAYS);
}

// Static colliders moved by their transforms among many bodies, as moving obstacles and lifts
// are: taking the moves in wakes every body whose box touches a moved collider's box. Posts and
// bodies stand in two grids over the same ground, and every iteration shifts every post a little
// and takes the transforms in, without a step, so that only that work is timed. The cost grows
// with the bodies plus the posts, not with their product.
void BM_MovedStaticColliders(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int posts = static_cast<int>(state.range(1));
    engine::World world;
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    auto gridPoint = [](int i, int count, float y) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        const float spacing = 60.0f / static_cast<float>(side);
        return glm::vec3(-30.0f + spacing * static_cast<float>(i % side), y,
                         -30.0f + spacing * static_cast<float>(i / side));
    };
    for (int i = 0; i < bodies; ++i) {
        engine::GameObject* b = world.CreateObject("Body" + std::to_string(i));
        b->transform().SetPosition(gridPoint(i, bodies, 0.5f));
        b->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        b->AddComponent<engine::Rigidbody>();
    }
    std::vector<engine::Transform*> moving;
    std::vector<glm::vec3> homes;
    for (int i = 0; i < posts; ++i) {
        engine::GameObject* p = world.CreateObject("Post" + std::to_string(i));
        homes.push_back(gridPoint(i, posts, 1.0f) + glm::vec3(0.3f, 0.0f, 0.3f));
        p->transform().SetPosition(homes.back());
        p->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 2.0f, 0.5f});
        moving.push_back(&p->transform());
    }
    physics.SyncTransforms();
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift > 0.0f ? 0.0f : 0.05f;
        for (std::size_t i = 0; i < moving.size(); ++i) {
            moving[i]->SetPosition(homes[i] + glm::vec3(shift, 0.0f, 0.0f));
        }
        physics.SyncTransforms();
    }
    state.SetItemsProcessed(state.iterations() * posts);
}

BENCHMARK(BM_PhysicsSystemStep)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_BulletStepSimulation)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_StepSideBySide)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_PhysicsSystemRaycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovedStaticColliders)
    ->Args({200, 20})
    ->Args({1000, 100})
    ->Args({4000, 400})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_bulletStepSeconds > 0.0) {
        std::printf("physics step side by side: ours %.1f us, Bullet's stepSimulation %.1f us, "
                    "overhead: %+.1f %% (target under 15 %%)\n",
                    1e6 * g_ourStepSeconds / 1.0, 1e6 * g_bulletStepSeconds / 1.0,
                    100.0 * (g_ourStepSeconds / g_bulletStepSeconds - 1.0));
    }
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_PhysicsSystemStep", "BM_BulletStepSimulation"},
        {"BM_PhysicsSystemRaycast", "BM_BulletRayTest"},
    };
    for (const auto& [ours, bullet] : pairs) {
        auto a = reporter.times.find(ours);
        auto b = reporter.times.find(bullet);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0) {
            std::printf("%s vs %s overhead: %+.1f %% (target under 15 %%)\n", ours, bullet,
                        100.0 * (a->second / b->second - 1.0));
        }
    }
    benchmark::Shutdown();
    return 0;
}
