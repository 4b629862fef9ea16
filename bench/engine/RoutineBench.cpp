// Resuming routines that wait for the next frame, against a plain loop of callbacks doing the
// same bookkeeping.
#include "bench/engine/Peers.h"
#include "engine/core/RoutineScheduler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int ROUTINES = 10000;

engine::Routine CountFrames(std::uint64_t* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}

engine::Routine WaitLong(std::uint64_t* frames) {
    for (;;) {
        ++*frames;
        co_await engine::Seconds{1e9};
    }
}

// One frame's pass over 10 000 routines that all resume.
void BM_RoutineResumeNextFrame(benchmark::State& state) {
    engine::RoutineScheduler scheduler;
    std::vector<std::uint64_t> frames(ROUTINES, 0);
    for (int i = 0; i < ROUTINES; ++i) {
        scheduler.Start(nullptr, CountFrames(&frames[i]));
    }
    std::uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        scheduler.SetTimes(static_cast<double>(frame) / 60.0, static_cast<double>(frame) / 60.0,
                           frame);
        scheduler.ResumeFrame();
    }
    benchmark::DoNotOptimize(frames.data());
    state.SetItemsProcessed(state.iterations() * ROUTINES);
}
BENCHMARK(BM_RoutineResumeNextFrame);

// One frame's pass over 10 000 routines whose waits do not end: the cost of checking.
void BM_RoutineWaitingSeconds(benchmark::State& state) {
    engine::RoutineScheduler scheduler;
    std::vector<std::uint64_t> frames(ROUTINES, 0);
    for (int i = 0; i < ROUTINES; ++i) {
        scheduler.Start(nullptr, WaitLong(&frames[i]));
    }
    std::uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        scheduler.SetTimes(static_cast<double>(frame) / 60.0, static_cast<double>(frame) / 60.0,
                           frame);
        scheduler.ResumeFrame();
    }
    state.SetItemsProcessed(state.iterations() * ROUTINES);
}
BENCHMARK(BM_RoutineWaitingSeconds);

// The peer: what a hand-written update list does per frame for the same 10 000 counters.
struct Callback {
    void (*step)(std::uint64_t*);
    std::uint64_t* frames;
};

void BM_CallbackLoop(benchmark::State& state) {
    std::vector<std::uint64_t> frames(ROUTINES, 0);
    std::vector<Callback> callbacks;
    for (int i = 0; i < ROUTINES; ++i) {
        callbacks.push_back({[](std::uint64_t* f) { ++*f; }, &frames[i]});
    }
    for (auto _ : state) {
        for (const Callback& callback : callbacks) {
            callback.step(callback.frames);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(frames.data());
    state.SetItemsProcessed(state.iterations() * ROUTINES);
}
BENCHMARK(BM_CallbackLoop);

const engine::bench::PairRegistration RESUME_PAIR("BM_RoutineResumeNextFrame", "BM_CallbackLoop",
                                                  "routine_resume_vs_callbacks", 3.0);
const engine::bench::PairRegistration WAITING_PAIR("BM_RoutineWaitingSeconds", "BM_CallbackLoop",
                                                   "routine_wait_check_vs_callbacks", 0.0);

} // namespace
