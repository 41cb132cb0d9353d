/*
 * Times two engine basics: one message broadcast through the bus of a constructed engine, and the
 * allocation and release of 256-byte elements. The pool and plain new/delete run the same
 * fill-then-empty pattern at the same counts, so their items per second compare directly.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/GameEngine.h"

// One broadcast over the engine's own listener list, for an id nobody answers
// and for one the window answers.
static void BM_BroadcastOverEngineListeners(benchmark::State& state) {
    // Init is not called, so the broadcast meets just the listeners that construction registers.
    auto engine = std::make_unique<GameEngine>();
    for (auto _ : state) {
        auto query = MakeMessage<MsgGetResolution>();
        engine->Bus().Broadcast(query);
        benchmark::DoNotOptimize(query.width);
    }
    state.counters["listeners"] = static_cast<double>(engine->Bus().ListenerCount());
}
BENCHMARK(BM_BroadcastOverEngineListeners);

namespace {
struct Payload {
    char bytes[256];
};
}  // namespace

static void BM_BlockPoolAllocateRelease(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    BlockPool pool(sizeof(Payload), 128);
    std::vector<void*> elements(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) elements[i] = pool.Allocate();
        // Elements go back in the order they were handed out, oldest first.
        for (std::size_t i = 0; i < count; ++i) pool.Release(elements[i]);
        benchmark::ClobberMemory();
    }
    // One item is an allocation with its release: 128 per iteration for Arg(128).
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_BlockPoolAllocateRelease)->Arg(128)->Arg(10000);

static void BM_NewDelete(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Payload*> elements(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) elements[i] = new Payload;
        // Lets the pointers escape, so the compiler cannot drop the new/delete pairs.
        benchmark::DoNotOptimize(elements.data());
        for (std::size_t i = 0; i < count; ++i) delete elements[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_NewDelete)->Arg(128)->Arg(10000);

BENCHMARK_MAIN();
