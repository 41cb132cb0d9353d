// The launch pole tool's flight preview: every frame a launch pole is
// selected, 350 steps of the frog and of every launch pole of the level are
// simulated and drawn as lines, then undone. One preview must fit well inside
// the 16 ms frame. Measured on the shipped start level (its own launch poles
// take part) with one more pole the tool selects; the render commands the
// preview queues are drawn and dropped by the frame that follows, outside
// the timing. The argument is the number of other launch poles in the level.
// It needs a display (Xvfb will do).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "editor/LevelEditor.h"
#include "editor/ToolBox.h"
#include "editor/tools/PoleLaunchTool.h"
#include "engine/GameEngine.h"
#include "objects/ObjectType.h"
#include "world/LaunchPole.h"

namespace {

void BM_LaunchPoleFlightPreview(benchmark::State& state) {
    std::filesystem::current_path(ZEPALUNE_SOURCE_DIR);
    GameEngine engine;
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    engine.RunFrame();
    auto toggle = MakeMessage<MsgToggleEditor>();
    engine.Bus().Broadcast(toggle);
    engine.RunFrame();
    ToolBox& box = engine.GetLevelEditor().GetToolBox();
    auto* tool = dynamic_cast<PoleLaunchTool*>(box.FindTool("Pole/Launch"));
    LaunchPole* pole = nullptr;
    for (int64_t i = 0; i <= state.range(0); ++i) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::LaunchPole;
        engine.Bus().Broadcast(create);
        pole = dynamic_cast<LaunchPole*>(create.object);
        if (pole == nullptr) break;
        pole->SetPosition(400.0f * static_cast<float>(i), 500.0f + 300.0f * static_cast<float>(i % 3), -200.0f, 0.0f);
        pole->Init();
        pole->m_force = PoleLaunchTool::PoleForce(8.0f);
    }
    if (tool == nullptr || pole == nullptr) {
        state.SkipWithError("no launch pole tool or pole");
        return;
    }
    box.SelectObject(pole, nullptr, false);
    auto poles = MakeMessage<MsgGetObjectsOfType>();
    poles.type = ObjectType::LaunchPole;
    engine.Bus().Broadcast(poles);
    for (auto _ : state) {
        tool->PreviewFlight();
        state.PauseTiming();
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.counters["launch_poles"] = static_cast<double>(poles.count);
    state.counters["steps"] = PoleLaunchTool::kPreviewSteps;
    engine.Shutdown();
}

BENCHMARK(BM_LaunchPoleFlightPreview)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
