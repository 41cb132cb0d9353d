// Frames of the deferred renderer at 1170 x 760: one directional light, 16
// point lights and 4 spot lights over geometry that fills the screen. Prints
// frames per second, the time of each pass (between glFinish calls), in
// milliseconds, the render-target switches of the bloom and composition
// chain, and the fragments the light pass shades per light kind against the
// fragments the lights reach (occlusion queries). Runs on whatever OpenGL the
// display offers (Mesa's software renderer under Xvfb in CI).

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "rendering/Graphics.h"
#include "rendering/PassTimer.h"
#include "rendering/ShaderProgram.h"
#include "RenderTestSupport.h"
#include "world/Light.h"

namespace {

constexpr int kWidth = 1170;
constexpr int kHeight = 760;

// A copy of one of the light pass's shader files with COUNT_REACH defined
// after its version line, written beside the build's temporary files; the
// path of the copy, or empty when the source cannot be read.
std::string CountingVariant(const char* name) {
    std::ifstream in(std::string(ZEPALUNE_SOURCE_DIR "/Assets/Shaders/") + name);
    if (!in) return {};
    std::string version;
    std::getline(in, version);
    std::stringstream rest;
    rest << in.rdbuf();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / (std::string("reach_") + name);
    std::ofstream out(path);
    out << version << "\n#define COUNT_REACH\n" << rest.str();
    return out ? path.string() : std::string();
}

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
        // The light pass's own program, built to count what each light reaches.
        const std::string vertex = CountingVariant("deferred_pass2.vs");
        const std::string fragment = CountingVariant("deferred_pass2.fs");
        if (!vertex.empty() && !fragment.empty()) {
            rig->Gfx().CreateProgram("bench_light_reach", vertex.c_str(), fragment.c_str(), nullptr);
        }
        if (ShaderProgram* reach = rig->Gfx().FindProgram("bench_light_reach")) LoadUniformLocations(*reach);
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

// One scene for every run of the bench: a window and context made and
// dropped for each run do not always come back.
Scene& SharedScene() {
    static Scene scene;
    static const bool opened = scene.Open();
    (void)opened;
    return scene;
}

void BM_DeferredFrame(benchmark::State& state) {
    Scene& scene = SharedScene();
    if (!scene.rig) {
        state.SkipWithError("no OpenGL window (is there a display?)");
        return;
    }
    Graphics& graphics = scene.rig->Gfx();
    // Argument 0 draws every light as the cube around its sphere (a volume
    // that covers the screen from inside), 1 as its stencil-marked hull.
    const bool hulls = state.range(0) != 0;
    graphics.Deferred().SetVolumeProgram(hulls ? graphics.FindProgram("primitive") : nullptr);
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
    std::printf("\nLight volumes: %s\n", hulls ? "stencil-marked hulls" : "cubes around the lights' spheres");
    std::printf("Time per pass at %d x %d (1 directional, 16 point, 4 spot lights), %d frames:\n", kWidth,
                kHeight, timer.Frames());
    for (int pass = 0; pass < PassTimer::Count; ++pass) {
        const double ms = timer.AverageMs(static_cast<PassTimer::Pass>(pass));
        total += ms;
        std::printf("  %-10s %8.3f ms\n", PassTimer::Name(static_cast<PassTimer::Pass>(pass)), ms);
        state.counters[std::string(PassTimer::Name(static_cast<PassTimer::Pass>(pass))) + "_ms"] = ms;
    }
    std::printf("  %-10s %8.3f ms\n", "all", total);
    const int switches = graphics.Deferred().PostTargetSwitches();
    std::printf("Render-target switches of the bloom and post chain per frame: %d\n", switches);
    state.counters["post_switches"] = switches;

    // Fragments, counted over a few frames apart from the timed ones.
    constexpr int kCountedFrames = 2;
    timer.Reset();
    timer.SetReachProgram(graphics.FindProgram("bench_light_reach"));
    graphics.SetPassTimer(&timer);
    for (int k = 0; k < kCountedFrames; ++k) {
        graphics.Update(0.016f);
        timer.Collect();
    }
    graphics.SetPassTimer(nullptr);
    timer.SetReachProgram(nullptr);
    const double screen = static_cast<double>(kWidth) * kHeight * kCountedFrames;
    double shadedAll = 0.0;
    double reachedAll = 0.0;
    std::printf("Light pass fragments per frame, in screens (%d x %d):\n", kWidth, kHeight);
    for (int kind = 0; kind < PassTimer::kLightKinds; ++kind) {
        const double shaded = static_cast<double>(timer.Shaded(kind)) / screen;
        const double reached = static_cast<double>(timer.Reached(kind)) / screen;
        shadedAll += shaded;
        reachedAll += reached;
        std::printf("  %-12s shaded %7.3f  reached %7.3f  ratio %6.2f\n", PassTimer::LightKindName(kind), shaded,
                    reached, reached > 0.0 ? shaded / reached : 0.0);
        state.counters[std::string(PassTimer::LightKindName(kind)) + "_shaded"] = shaded;
    }
    const double ratio = reachedAll > 0.0 ? shadedAll / reachedAll : 0.0;
    std::printf("  %-12s shaded %7.3f  reached %7.3f  ratio %6.2f\n", "all", shadedAll, reachedAll, ratio);
    state.counters["light_ratio"] = ratio;
    graphics.Deferred().SetVolumeProgram(graphics.FindProgram("primitive"));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DeferredFrame)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The scene's window and context go before the program's statics do.
    SharedScene().Close();
    benchmark::Shutdown();
    return 0;
}
