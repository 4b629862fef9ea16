// Fifty units with their guns and targets in one world, on the game's own templates and bundle:
// the agent against 49 riflemen (a level's worth), and 25 agents against 25 riflemen in lanes
// (everyone looking at many targets). Each world frame runs exactly one physics tick; the bench
// times the units' part of the tick (behaviour states, targeting with its sight rays, and their
// shots' step bookkeeping) and, beside it, the physics step itself. The goal is that the units'
// part fits 10 % of a 60 fps frame; the binary ends by saying whether it does.
#include "engine/anim/AnimationTypes.h"
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/movement/MovementComponents.h"
#include "game/units/BaseProjectile.h"
#include "game/units/Health.h"
#include "game/units/State.h"
#include "game/units/Unit.h"
#include "game/units/UnitComponents.h"
#include "game/weapons/Debris.h"
#include "game/weapons/WeaponComponents.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int UNITS = 50;
constexpr int WARM_UP_TICKS = 60; // weapons drawn, targets found, shots in the air
constexpr double TICK = 0.02;
constexpr double FRAME_BUDGET_US = 1e6 / 60.0 * 0.1; // 10 % of a 60 fps frame

// When this tick's FixedUpdate hooks began (the marker's hook runs first: it was enabled first),
// when they ended (the first system's step runs right after them) and when physics ended.
struct TickTimes {
    Clock::time_point hooksBegin, hooksEnd, physicsEnd;
};
TickTimes g_tick;

class TickStart : public engine::Component {
public:
    void FixedUpdate() override { g_tick.hooksBegin = Clock::now(); }
};
class HooksEnd : public engine::WorldSystem {
public:
    void OnFixedStep(float) override { g_tick.hooksEnd = Clock::now(); }
};
class PhysicsEnd : public engine::WorldSystem {
public:
    void OnFixedStep(float) override { g_tick.physicsEnd = Clock::now(); }
};

void RegisterTypes() {
    static const bool done = [] {
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterParticleTypes();
        engine::RegisterAnimationTypes();
        game::RegisterMovementComponents();
        game::RegisterUnitComponents();
        game::RegisterWeaponComponents();
        return true;
    }();
    (void)done;
}

// The world: a road, `agents` agents shooting (held at their line by a low kerb, which stops
// their run but not their sight) and the rest riflemen ahead of them, every unit unhurt by the
// shots so that the fight goes on for as long as the bench runs.
struct Fight {
    engine::World world;
    std::vector<game::Unit*> units;

    explicit Fight(int agents) {
        RegisterTypes();
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        world.SetFrameTime(TICK);
        world.AddSystem<HooksEnd>();
        engine::InstallPhysics(world);
        world.AddSystem<PhysicsEnd>();
        if (!game::Configs::Game()) {
            auto configs = std::make_shared<game::Configs>();
            configs->Load(std::make_unique<game::BufferStream>(
                engine::Assets::ReadBytes("ext_config/configs/packed_bundle")));
            game::Configs::SetGame(configs);
        }
        world.CreateObject("TickStart")->AddComponent<TickStart>();
        Box("Road", "Road", {0.0f, -0.5f, 40.0f}, {200.0f, 1.0f, 200.0f});
        const int enemies = UNITS - agents;
        for (int i = 0; i < agents; ++i) {
            const float x = agents == 1 ? 0.0f : -48.0f + 4.0f * float(i);
            units.push_back(Spawn("Characters/Player", {x, 0.0f, 0.0f}, 0.0f));
            Box("Kerb", "Obstacle", {x, 0.1f, 1.5f}, {1.0f, 0.2f, 0.2f});
        }
        for (int i = 0; i < enemies; ++i) {
            const float x = agents == 1 ? -6.0f + 2.0f * float(i % 7) : -48.0f + 4.0f * float(i);
            const float z = agents == 1 ? 12.0f + 3.0f * float(i / 7) : 25.0f;
            units.push_back(Spawn("Enemies/Rifleman", {x, 0.0f, z}, 180.0f));
        }
        world.Step(); // every unit's Start: hit points, weapons, bands
        for (game::Unit* unit : units) {
            unit->health()->EnableInvulnerability();
            if (unit->commandType() == game::UnitCommand::Player) {
                unit->LoadStates({game::StateType::Shoot, game::StateType::Defence});
                unit->ChangeState(unit->states()[0]);
            } else {
                unit->ChangeState(unit->states()[1]);
            }
        }
        for (int i = 0; i < WARM_UP_TICKS; ++i) {
            world.Step();
        }
    }
    ~Fight() {
        world.Shutdown();
        game::Configs::SetGame(nullptr);
    }

    void Box(const char* name, const char* layer, glm::vec3 position, glm::vec3 size) {
        engine::GameObject* box = world.CreateObject(name);
        box->SetLayer(engine::Physics::NameToLayer(layer));
        box->transform().SetPosition(position);
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    game::Unit* Spawn(const std::string& path, glm::vec3 position, float yaw) {
        engine::GameObject* made = engine::Assets::Instantiate(
            path, nullptr, position, engine::Mathf::Euler(0.0f, yaw, 0.0f));
        return made->GetComponent<game::Unit>();
    }
    std::size_t targets() const {
        std::size_t count = 0;
        for (const game::Unit* unit : units) {
            count += unit->GetTargets() ? unit->GetTargets()->size() : 0;
        }
        return count;
    }
};

// The console table, and each run's time per iteration by its full name (with its arguments).
class NamedTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const double t = run.GetAdjustedRealTime();
                const auto [it, added] = times.try_emplace(run.benchmark_name(), t);
                if (!added && t < it->second) {
                    it->second = t; // the fastest repetition: the others measure the neighbours
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times; // microseconds, the benchmarks' unit
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The units' part of one physics tick, all fifty together.
void BM_UnitsTick(benchmark::State& state) {
    Fight fight(int(state.range(0)));
    for (auto _ : state) {
        fight.world.Step();
        state.SetIterationTime(Seconds(g_tick.hooksBegin, g_tick.hooksEnd));
    }
    state.counters["targets"] = double(fight.targets());
    state.counters["shots"] = double(fight.world.FindObjectsOfType<game::BaseProjectile>().size());
}
BENCHMARK(BM_UnitsTick)
    ->ArgName("agents")
    ->Arg(1)
    ->Arg(25)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The physics step of the same tick, in the same world.
void BM_PhysicsStep(benchmark::State& state) {
    Fight fight(int(state.range(0)));
    for (auto _ : state) {
        fight.world.Step();
        state.SetIterationTime(Seconds(g_tick.hooksEnd, g_tick.physicsEnd));
    }
}
BENCHMARK(BM_PhysicsStep)
    ->ArgName("agents")
    ->Arg(1)
    ->Arg(25)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A level's worth of debris: the fight above with `bricks` loose bricks (a broken wall's halves,
// on the debris layer) dropped in three courses onto the road beyond the riflemen, timed from
// the drop over the ticks in which they fall, tumble and come to rest. With 0 bricks it is the
// plain physics step of the same scene over the same ticks, its peer in the same run.
constexpr int SETTLE_TICKS = 150; // 3 s of game time: long enough for a heap to come to rest

void BM_DebrisSettling(benchmark::State& state) {
    Fight fight(1);
    const int bricks = int(state.range(0));
    for (int i = 0; i < bricks; ++i) {
        const int course = i / 100;
        const int inCourse = i % 100;
        engine::GameObject* brick = fight.world.CreateObject("Brick");
        brick->SetLayer(game::Debris::LAYER);
        brick->transform().SetPosition({-4.5f + 0.5f * float(inCourse % 20),
                                        0.4f + 0.5f * float(course),
                                        40.0f + 0.8f * float(inCourse / 20)});
        brick->AddComponent<engine::BoxCollider>()->SetSize({0.47f, 0.22f, 0.36f});
        brick->AddComponent<engine::Rigidbody>()->SetMass(2.0f);
    }
    for (auto _ : state) {
        fight.world.Step();
        state.SetIterationTime(Seconds(g_tick.hooksEnd, g_tick.physicsEnd));
    }
    state.counters["bricks"] = double(bricks);
}
BENCHMARK(BM_DebrisSettling)
    ->ArgName("bricks")
    ->Arg(0)
    ->Arg(300)
    ->Iterations(SETTLE_TICKS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    NamedTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool allMet = true;
    for (const char* agents : {"1", "25"}) {
        const auto units =
            reporter.times.find(std::string("BM_UnitsTick/agents:") + agents + "/manual_time");
        const auto physics =
            reporter.times.find(std::string("BM_PhysicsStep/agents:") + agents + "/manual_time");
        if (units == reporter.times.end() || physics == reporter.times.end()) {
            continue;
        }
        // Times are in the benchmarks' unit, microseconds.
        const double all = units->second;
        const bool met = all <= FRAME_BUDGET_US;
        allMet = allMet && met;
        std::printf("%s agent(s) among %d units: behaviour and targeting %.2f us a unit, %.0f us "
                    "for all; plain physics step %.0f us; units' tick %.1f %% of a 60 fps frame "
                    "(goal within 10 %%, %.0f us): %s; with the physics step %.0f us\n",
                    agents, UNITS, all / UNITS, all, physics->second,
                    all / (FRAME_BUDGET_US * 10.0) * 100.0, FRAME_BUDGET_US,
                    met ? "met" : "NOT met", all + physics->second);
    }
    const auto plain = reporter.times.find("BM_DebrisSettling/bricks:0/iterations:150/manual_time");
    const auto debris =
        reporter.times.find("BM_DebrisSettling/bricks:300/iterations:150/manual_time");
    if (plain != reporter.times.end() && debris != reporter.times.end() && plain->second > 0.0) {
        std::printf("physics step with 300 bricks settling %.0f us beside %.0f us without them "
                    "(%.0f %% of a 60 fps frame)\n",
                    debris->second, plain->second,
                    debris->second / (FRAME_BUDGET_US * 10.0) * 100.0);
        std::printf("RATIO debris_settling_over_plain_step %.2f -\n",
                    debris->second / plain->second);
    }
    std::printf("units' tick within 10 %% of a 60 fps frame: %s\n", allMet ? "yes" : "no");
    benchmark::Shutdown();
    return 0;
}
