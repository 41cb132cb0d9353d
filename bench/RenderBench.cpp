// Frames of the deferred renderer at 1170 x 760: one directional light, 16
// point lights and 4 spot lights over geometry that fills the screen. Prints
// frames per second and the GPU time of each pass (timer queries), in
// milliseconds. Runs on whatever OpenGL the display offers (Mesa's software
// renderer under Xvfb in CI).

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "rendering/Graphics.h"
#include "rendering/PassTimer.h"
#include "RenderTestSupport.h"
#include "world/Light.h"

namespace {

constexpr int kWidth = 1170;
constexpr int kHeight = 760;

// The render tests' rig: a window of the bench's size, an engine whose
// Graphics runs on it, a terrain wall wider than the view, and the lights.
struct Scene {
    std::unique_ptr<rendertest::RenderRig> rig;

    bool Open() {
        try {
            rig = std::make_unique<rendertest::RenderRig>(kWidth, kHeight);
        } catch (const std::exception&) {
            return false;
        }
        rig->AddWall(-300.0f, 5000.0f);
        rig->FinishLoading();

        Light* sun = rig->AddLight(Light::Kind::Directional);
        sun->m_lightDirection = Vector3(0.2f, -0.3f, -1.0f);
        sun->m_diffuse = Vector3(0.1f, 0.1f, 0.15f);
        for (int k = 0; k < 16; ++k) {
            Light* light = rig->AddLight(Light::Kind::Point);
            const float x = -360.0f + 240.0f * static_cast<float>(k % 4);
            const float y = -220.0f + 146.0f * static_cast<float>(k / 4);
            light->m_position = Vector4(x, y, -250.0f, 0.0f);
            light->m_radius = 200.0f;
            light->m_diffuse = Vector3(0.3f + 0.05f * (k % 3), 0.3f, 0.35f);
            light->m_specular = Vector3(0.2f, 0.2f, 0.2f);
        }
        for (int k = 0; k < 4; ++k) {
            Light* spot = rig->AddLight(Light::Kind::Spot);
            spot->m_position = Vector4(-240.0f + 160.0f * k, 0.0f, -100.0f, 0.0f);
            spot->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
            spot->m_radius = 400.0f;
            spot->m_diffuse = Vector3(1.5f, 1.4f, 1.2f);
            spot->SetOuterAngle(0.4f);
            spot->m_innerAngle = 0.3f;
        }
        return true;
    }

    void Close() { rig.reset(); }
};

void BM_DeferredFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no OpenGL window (is there a display?)");
        scene.Close();
        return;
    }
    Graphics& graphics = scene.rig->Gfx();
    PassTimer timer;
    // Warm up: first-use loads and driver compilation stay out of the numbers.
    for (int k = 0; k < 3; ++k) graphics.Update(0.016f);
    glFinish();

    graphics.SetPassTimer(&timer);
    for (auto _ : state) {
        graphics.Update(0.016f);
        glFinish();
        timer.Collect();
    }
    graphics.SetPassTimer(nullptr);

    double total = 0.0;
    std::printf("\nGPU time per pass at %d x %d (1 directional, 16 point, 4 spot lights), %d frames:\n", kWidth,
                kHeight, timer.Frames());
    for (int pass = 0; pass < PassTimer::Count; ++pass) {
        const double ms = timer.AverageMs(static_cast<PassTimer::Pass>(pass));
        total += ms;
        std::printf("  %-10s %8.3f ms\n", PassTimer::Name(static_cast<PassTimer::Pass>(pass)), ms);
        state.counters[std::string(PassTimer::Name(static_cast<PassTimer::Pass>(pass))) + "_ms"] = ms;
    }
    std::printf("  %-10s %8.3f ms\n", "all", total);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    scene.Close();
}

BENCHMARK(BM_DeferredFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
