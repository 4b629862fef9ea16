// Invoking an event with 100 handlers, against a vector of 100 std::function.
#include "bench/engine/Peers.h"
#include "engine/core/Event.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

constexpr int HANDLERS = 100;

// With the value 1 used below, total grows by one per pass.
struct Subscriber {
    long total = 0;
    void OnValue(int value) { total += value; }
};

void BM_EventInvoke(benchmark::State& state) {
    // Sized once and not grown afterwards: the event is given the elements' addresses, which a
    // reallocation would leave dangling.
    std::vector<Subscriber> subscribers(HANDLERS);
    engine::Event<int> event;
    for (Subscriber& subscriber : subscribers) {
        event.Add(&subscriber, &Subscriber::OnValue);
    }
    int value = 1;
    for (auto _ : state) {
        event.Invoke(value);
        // Makes the compiler treat memory as read here, so the additions of separate passes cannot
        // be merged.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(subscribers.data());
    state.SetItemsProcessed(state.iterations() * HANDLERS);
}
BENCHMARK(BM_EventInvoke);

void BM_FunctionVector(benchmark::State& state) {
    std::vector<Subscriber> subscribers(HANDLERS);
    std::vector<std::function<void(int)>> functions;
    for (Subscriber& subscriber : subscribers) {
        // Captures a single pointer, which common standard libraries keep inside the std::function
        // without allocating.
        functions.push_back([s = &subscriber](int value) { s->OnValue(value); });
    }
    int value = 1;
    for (auto _ : state) {
        for (const auto& function : functions) {
            function(value);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(subscribers.data());
    state.SetItemsProcessed(state.iterations() * HANDLERS);
}
BENCHMARK(BM_FunctionVector);

// Both names must equal the benchmark functions' names; otherwise BenchMain finds no times and
// skips the pair.
const engine::bench::PairRegistration EVENT_PAIR("BM_EventInvoke", "BM_FunctionVector",
                                                 "event_invoke_vs_function_vector", 0.0);

} // namespace
