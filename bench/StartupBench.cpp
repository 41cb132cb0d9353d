// From the start of the program to the first drawn frame of the start level:
// the engine's start (window, renderer with its programs and textures, every
// register) and its first frame, which reads the start level and draws it.
// Each run is a fresh engine on the shipped files; runs from the source
// folder, as the game does.

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/GameEngine.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    std::filesystem::current_path(ZEPALUNE_SOURCE_DIR);
    double initSeconds = 0.0;
    double frameSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GameEngine engine;
        engine.Init();
        engine.SetFixedFrameDt(0.016f);
        const auto started = std::chrono::steady_clock::now();
        engine.RunFrame();
        glFinish();
        const auto drawn = std::chrono::steady_clock::now();
        if (engine.GetGameStateManager().CurrentState() == nullptr) state.SkipWithError("no start level was read");
        initSeconds += std::chrono::duration<double>(started - start).count();
        frameSeconds += std::chrono::duration<double>(drawn - started).count();
        state.PauseTiming();
        engine.Shutdown();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    std::printf("\nStart: %.3f s, first frame: %.3f s, start to first drawn frame: %.3f s\n", initSeconds / runs,
                frameSeconds / runs, (initSeconds + frameSeconds) / runs);
    state.counters["init_s"] = initSeconds / runs;
    state.counters["first_frame_s"] = frameSeconds / runs;
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
