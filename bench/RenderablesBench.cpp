// Costs of the renderable family: triangulating and building terrain for long
// outlines on the CPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "rendering/TerrainBuilder.h"
#include "rendering/Triangulation.h"

namespace {

// A wavy, concave closed outline of n points around the origin, clockwise as
// land outlines are drawn.
std::vector<Vector3> WavyOutline(int n) {
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = -6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        float r = 5000.0f * (1.0f + 0.15f * std::sin(12.0f * a));
        points.push_back(Vector3(r * std::cos(a), r * std::sin(a), -200.0f));
    }
    return points;
}

void BM_Triangulate(benchmark::State& state) {
    const std::vector<Vector3> outline = WavyOutline(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<Vector3> points = MakeCounterClockwise(outline);
        std::vector<uint32_t> remaining(points.size());
        std::iota(remaining.begin(), remaining.end(), 0u);
        std::vector<uint32_t> triangles;
        Triangulate(remaining, triangles, points);
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_Triangulate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildTerrainStrip(benchmark::State& state) {
    const std::vector<Vector3> outline = WavyOutline(static_cast<int>(state.range(0)));
    TerrainBuilder builder;
    for (auto _ : state) {
        std::vector<TerrainZone> zones = {{0.1f, 0.3f, 0.5f, 1}, {0.6f, 0.8f, 0.5f, 2}, {0.9f, 0.05f, 0.3f, 3}};
        builder.Build(outline, zones, 400.0f, 0.75f);
        benchmark::DoNotOptimize(builder.m_strip.data());
    }
}
BENCHMARK(BM_BuildTerrainStrip)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
