// A frame of update hooks over 10 000 components, against a plain loop of virtual calls over
// 10 000 objects making the same two calls (Update, then LateUpdate).
#include "bench/engine/ComponentPeer.h"
#include "bench/engine/Peers.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int COMPONENTS = 10000;

class Spinner : public engine::Component {
public:
    void Update() override { ++_frames; }
    void LateUpdate() override { _late += _frames; }

private:
    std::uint64_t _frames = 0;
    std::uint64_t _late = 0;
};

// One frame of the world: the fixed step is pushed out of reach so that only the frame's own
// hook passes are measured.
void BM_ComponentUpdateHooks(benchmark::State& state) {
    engine::World world;
    world.timeState().fixedDeltaTime = 1e9;
    for (int i = 0; i < COMPONENTS; ++i) {
        world.CreateObject("Spinner")->AddComponent<Spinner>();
    }
    world.Step(); // Start hooks run once, outside the measurement
    for (auto _ : state) {
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_ComponentUpdateHooks);

// The peer's objects come from another translation unit (ComponentPeer.cpp): checked in the
// disassembly of this loop (objdump -d --no-show-raw-insn engine_bench, BM_VirtualCallLoop), which
// makes two indirect calls per object ("call *0x10(%rax)" and "call *0x18(%rax)"), as the hook
// pass does; with the class visible here the compiler had inlined both and the loop called
// nothing.
void BM_VirtualCallLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::bench::Ticked>> objects;
    for (int i = 0; i < COMPONENTS; ++i) {
        objects.push_back(engine::bench::MakePlainSpinner());
    }
    for (auto _ : state) {
        for (const auto& object : objects) {
            object->Update();
        }
        for (const auto& object : objects) {
            object->LateUpdate();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
}
BENCHMARK(BM_VirtualCallLoop);

const engine::bench::PairRegistration COMPONENT_PAIR("BM_ComponentUpdateHooks",
                                                     "BM_VirtualCallLoop",
                                                     "component_hooks_vs_virtual_calls", 1.5);

} // namespace
