#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchClock.h"
#include "PhysicsScenes.h"
#include "RopeBench.h"

// Our physics step against Box2D's on the scenes of PhysicsScenes.h, each
// row both engines in one process:
// - "FreeFall": the first 40 steps of the grid dropped into the open box,
//   before the lowest row lands; fresh worlds at every run.
// - "Pile": steps of the pile once it has settled, the two engines in
//   alternate blocks.
// - "Box": the closed box of kicked circles from the kick until it settles,
//   the two engines in alternate blocks.
// Each row gives the processor time of every thread of the step and the
// wall clock, and the end state of both engines.
// - "Cold": for reference, Box2D with warm starting off, so that it too
//   keeps nothing of a contact from one step to the next: its end state
//   after the settle steps of the pile and of the kicked box, up to 2,000.

namespace {

using scenes::Box2DWorld;
using scenes::EndState;
using scenes::OurWorld;
using scenes::Scene;

constexpr int kBlockSteps = 20;

// One engine's measure over a row's runs.
struct Side {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double steps = 0.0;
    // At the end of the last block.
    double contacts = 0.0;
    EndState state;
    bool measured = false;
};

struct Row {
    Side ours;
    Side box2d;
};

// {scene, N} -> the row's last measure.
std::map<std::pair<std::string, int>, Row>& Rows() {
    static std::map<std::pair<std::string, int>, Row> rows;
    return rows;
}

// The processor time counts every thread of the step.
template <class World>
void StepBlock(World& world, int steps, Side& side) {
    const double sideBefore = world.SideSeconds();
    TimeBlock(side.seconds, side.cpuSeconds, [&world, steps] {
        for (int i = 0; i < steps; ++i) world.Step();
    });
    side.cpuSeconds += world.SideSeconds() - sideBefore;
    side.steps += steps;
    side.contacts = static_cast<double>(world.Contacts());
}

template <class World>
void ReadEnd(const Scene& scene, const World& world, Side& side) {
    side.state = scenes::Measure(scene, world.Read());
    side.measured = true;
}

// Fresh worlds at every run; each engine's first steps timed in turn.
void FreeFall(benchmark::State& state, int count) {
    const Scene scene = scenes::FreeFall(count);
    Row row;
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<OurWorld>(scene);
        StepBlock(*ours, scene.settleSteps, row.ours);
        ReadEnd(scene, *ours, row.ours);
        ours.reset();
#ifdef ZEPALUNE_HAVE_BOX2D
        auto box2d = std::make_unique<Box2DWorld>(scene);
        StepBlock(*box2d, scene.settleSteps, row.box2d);
        ReadEnd(scene, *box2d, row.box2d);
        box2d.reset();
#endif
        state.ResumeTiming();
    }
    Rows()[{"FreeFall", count}] = row;
}

// A world that has settled, built once per engine and N and reused by
// every run of the pile benchmark.
template <class World>
World& SettledPile(int count) {
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& world = worlds[count];
    if (!world) {
        world = std::make_unique<World>(scenes::Pile(count));
        for (int i = 0; i < scenes::Pile(count).settleSteps; ++i) world->Step();
    }
    return *world;
}

// Both engines' settled piles stepped in alternate blocks of the same
// length. This machine's speed changes from one second to the next, and a
// change falls on both engines alike here, where separate runs of the two
// could each catch a different speed.
void Pile(benchmark::State& state, int count) {
    const Scene scene = scenes::Pile(count);
    Row row;
    OurWorld& ours = SettledPile<OurWorld>(count);
#ifdef ZEPALUNE_HAVE_BOX2D
    Box2DWorld& box2d = SettledPile<Box2DWorld>(count);
#endif
    for (auto _ : state) {
        StepBlock(ours, kBlockSteps, row.ours);
#ifdef ZEPALUNE_HAVE_BOX2D
        StepBlock(box2d, kBlockSteps, row.box2d);
#endif
    }
    ReadEnd(scene, ours, row.ours);
#ifdef ZEPALUNE_HAVE_BOX2D
    ReadEnd(scene, box2d, row.box2d);
#endif
    Rows()[{"Pile", count}] = row;
}

// The kicked circles from the kick until the scene's settle steps have
// passed, both engines in alternate blocks.
void Box(benchmark::State& state, int count) {
    const Scene scene = scenes::KickedBox(count);
    Row row;
    for (auto _ : state) {
        state.PauseTiming();
        Row run;
        auto ours = std::make_unique<OurWorld>(scene);
#ifdef ZEPALUNE_HAVE_BOX2D
        auto box2d = std::make_unique<Box2DWorld>(scene);
#endif
        for (int done = 0; done < scene.settleSteps; done += kBlockSteps) {
            const int steps = std::min(kBlockSteps, scene.settleSteps - done);
            StepBlock(*ours, steps, run.ours);
#ifdef ZEPALUNE_HAVE_BOX2D
            StepBlock(*box2d, steps, run.box2d);
#endif
        }
        ReadEnd(scene, *ours, run.ours);
#ifdef ZEPALUNE_HAVE_BOX2D
        ReadEnd(scene, *box2d, run.box2d);
#endif
        row = run;
        state.ResumeTiming();
    }
    Rows()[{"Box", count}] = row;
}

#ifdef ZEPALUNE_HAVE_BOX2D
// {scene, N} -> Box2D's end state without warm starting.
std::map<std::pair<std::string, int>, EndState>& ColdStates() {
    static std::map<std::pair<std::string, int>, EndState> states;
    return states;
}

void Cold(benchmark::State& state, const std::string& name, int count) {
    const Scene scene = name == "Pile" ? scenes::Pile(count) : scenes::KickedBox(count);
    for (auto _ : state) {
        Box2DWorld world(scene, false);
        for (int i = 0; i < scene.settleSteps; ++i) world.Step();
        ColdStates()[{name, count}] = scenes::Measure(scene, world.Read());
    }
}
#endif

std::string StateText(const Side& side) {
    if (!side.measured) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f/%.2f/%d", side.state.meanSpeed, side.state.worstOverlap,
                  side.state.outside);
    return text;
}

void PrintRows() {
    std::printf("\nPhysics step, ours against Box2D: ms per step of processor time (every thread of the step) and of\n"
                "wall clock, contacts at the end, and each engine's end state as mean speed (units/s) / worst\n"
                "overlap (units) / circles out of the box; same: both reached the same state\n");
    std::printf("%-8s %5s %9s %9s %6s %9s %9s %6s %7s %7s %18s %18s %4s\n", "scene", "N", "ours cpu", "b2 cpu",
                "ratio", "ours wall", "b2 wall", "ratio", "ours ct", "b2 ct", "ours state", "b2 state", "same");
    for (const auto& [key, row] : Rows()) {
        const Side& ours = row.ours;
        const Side& box2d = row.box2d;
        if (ours.steps <= 0.0) continue;
        const double oursCpu = ours.cpuSeconds / ours.steps * 1e3;
        const double oursWall = ours.seconds / ours.steps * 1e3;
        if (box2d.steps <= 0.0) {
            std::printf("%-8s %5d %9.4f %9s %6s %9.4f %9s %6s %7.0f %7s %18s %18s %4s\n", key.first.c_str(),
                        key.second, oursCpu, "-", "-", oursWall, "-", "-", ours.contacts, "-",
                        StateText(ours).c_str(), "-", "-");
            continue;
        }
        const double box2dCpu = box2d.cpuSeconds / box2d.steps * 1e3;
        const double box2dWall = box2d.seconds / box2d.steps * 1e3;
        const bool same = scenes::SameState(ours.state, box2d.state);
        std::printf("%-8s %5d %9.4f %9.4f %6.2f %9.4f %9.4f %6.2f %7.0f %7.0f %18s %18s %4s\n", key.first.c_str(),
                    key.second, oursCpu, box2dCpu, oursCpu / box2dCpu, oursWall, box2dWall, oursWall / box2dWall,
                    ours.contacts, box2d.contacts, StateText(ours).c_str(), StateText(box2d).c_str(),
                    same ? "yes" : "NO");
    }
#ifdef ZEPALUNE_HAVE_BOX2D
    if (ColdStates().empty()) return;
    std::printf("\nBox2D keeping nothing of a contact between steps (warm starting off), end state after the\n"
                "settle steps as mean speed (units/s) / worst overlap (units) / circles out of the box\n");
    for (const auto& [key, end] : ColdStates()) {
        std::printf("cold %-8s %5d %.2f/%.2f/%d\n", key.first.c_str(), key.second, end.meanSpeed, end.worstOverlap,
                    end.outside);
    }
#endif
}

void RegisterAll() {
    for (int count : {100, 500, 1000, 2000}) {
        benchmark::RegisterBenchmark(("Step/FreeFall/" + std::to_string(count)).c_str(), FreeFall, count)
            ->Iterations(count >= 1000 ? 2 : 5)
            ->Unit(benchmark::kMillisecond);
    }
    for (int count : {100, 500, 1000, 2000, 5000}) {
        // Each run is one block of each engine, one sample of the ratio.
        benchmark::RegisterBenchmark(("Step/Pile/" + std::to_string(count)).c_str(), Pile, count)
            ->Iterations(count >= 5000 ? 2 : count >= 1000 ? 4 : 10)
            ->Unit(benchmark::kMillisecond);
    }
    for (int count : {500, 2000, 5000}) {
        benchmark::RegisterBenchmark(("Step/Box/" + std::to_string(count)).c_str(), Box, count)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
#ifdef ZEPALUNE_HAVE_BOX2D
    // Not at 5,000: without warm starting Box2D loses circles out of the box
    // there and takes over a minute to step them.
    for (const auto& [name, counts] : {std::pair<std::string, std::vector<int>>{"Pile", {500, 1000, 2000}},
                                       {"Box", {500, 2000}}}) {
        for (int count : counts) {
            benchmark::RegisterBenchmark(("Cold/" + name + "/" + std::to_string(count)).c_str(), Cold, name, count)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    rope_bench::Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintRows();
    rope_bench::PrintRatios();
    benchmark::Shutdown();
    return 0;
}
