// Frames of the deferred renderer at 1170 x 760: one directional light, 16
// point lights and 4 spot lights over geometry that fills the screen. Prints
// frames per second, the time of each pass (between glFinish calls), in
// milliseconds, the render-target switches of the bloom and composition
// chain, and the fragments the light pass shades per light kind against the
// fragments the lights reach (occlusion queries). Runs on whatever OpenGL the
// display offers (Mesa's software renderer under Xvfb in CI).
//
// BM_MeadowFrame plays frames of Meadow in an engine started on the shipped
// files, at the same size, and prints the fragments every pass of a frame
// shades, in screens (occlusion queries; the fixed full-screen passes
// included), and the time of the first frames after the level is read
// against a later one. It also counts the draw states (each one a shader
// variant the driver builds at its first draw) that are first met once the
// level shows, while the frog walks through it: the frame that reads the
// level, under the loading screen, should have met them all. It runs twice:
// counted at the level's start (/0) and after a walk through it (/1). It makes
// its own window: run it on its own (--benchmark_filter=BM_MeadowFrame).

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <stdlib.h>

#include "characters/Character.h"
#include "engine/GameEngine.h"
#include "logic/GameLogic.h"
#include "screens/OverlayList.h"
#include "data/Serializer.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "rendering/DrawVariants.h"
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

// The shipped levels and settings in a scratch folder, so that what the game
// writes while it plays (its save file) never touches the sources.
class ScratchData {
public:
    ScratchData() {
        char pattern[] = "/tmp/zepalune-meadowbench-XXXXXX";
        m_root = mkdtemp(pattern) != nullptr ? pattern : "/tmp/zepalune-meadowbench";
        const std::filesystem::path source = ZEPALUNE_SOURCE_DIR;
        std::error_code error;
        for (const char* folder : {"Assets/Levels", "Data"}) {
            std::filesystem::create_directories(m_root / folder, error);
            std::filesystem::copy(source / folder, m_root / folder, std::filesystem::copy_options::recursive, error);
        }
        std::filesystem::remove(m_root / "Data/SaveFile.xml", error);
        // The bodies' shape files are read from the same root as the levels.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "Assets", error)) {
            if (entry.path().filename() != "Shape.xml") continue;
            const std::filesystem::path target = m_root / std::filesystem::relative(entry.path(), source);
            std::filesystem::create_directories(target.parent_path(), error);
            std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing, error);
        }
    }
    ~ScratchData() {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    std::string Root() const { return m_root.string(); }

private:
    std::filesystem::path m_root;
};

void SetSize(GameEngine& engine, int width, int height) {
    auto size = MakeMessage<MsgSetResolution>();
    size.width = width;
    size.height = height;
    engine.Bus().Broadcast(size);
}

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

std::string CurrentLevel(GameEngine& engine) {
    LevelState* level = engine.GetGameStateManager().CurrentState();
    return level != nullptr ? level->GetName() : std::string();
}

// The window's last frame as a binary PPM, to compare the picture by eye
// across changes of the renderer.
void WriteWindowShot(const char* path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int row = height - 1; row >= 0; --row) {
        out.write(reinterpret_cast<const char*>(pixels.data()) + static_cast<std::size_t>(row) * width * 3,
                  static_cast<std::streamsize>(width) * 3);
    }
}

// Frames the frog walks right through Meadow before its frame is counted.
constexpr int kWalkFrames = 600;

void BM_MeadowFrame(benchmark::State& state) {
    ScratchData scratch;
    std::filesystem::current_path(ZEPALUNE_SOURCE_DIR);
    GameEngine engine;
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    engine.GetSerializer().SetRootFolder(scratch.Root());
    engine.GetGameStateManager().SetRootFolder(scratch.Root());
    // The way in at a small size, which the software renderer draws quickly:
    // a key past the splash, then Enter through the title and the menu's
    // first choice, and the loading screen into Meadow.
    SetSize(engine, 320, 200);
    drawvariants::SetCounting(true);
    engine.RunFrame();
    PushKey(SDLK_SPACE, true);
    using Clock = std::chrono::steady_clock;
    double readMs = 0.0;
    double afterMs[3] = {};
    uint64_t readStates = 0;
    int after = -1;
    for (int frame = 0; frame < 3000 && after < 3; ++frame) {
        if (frame % 20 == 19 && after < 0) PushKey(SDLK_RETURN, false);
        const bool before = CurrentLevel(engine) == "Meadow";
        const auto start = Clock::now();
        engine.RunFrame();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (after >= 0) {
            afterMs[after++] = ms;
        } else if (!before && CurrentLevel(engine) == "Meadow") {
            // The frame that read the level, under the loading screen.
            readMs = ms;
            readStates = drawvariants::Count();
            after = 0;
        }
    }
    if (CurrentLevel(engine) != "Meadow") {
        state.SkipWithError("Meadow was not reached");
        drawvariants::SetCounting(false);
        engine.Shutdown();
        return;
    }
    // The character out of its pod and the loading screen gone.
    Character* player = nullptr;
    for (int frame = 0; frame < 900; ++frame) {
        player = engine.GetGameLogic().GetCurrentCharacter();
        if (player != nullptr && player->HasFlag(ObjectFlags::Active) &&
            !engine.GetGameLogic().Overlays().LoadingShown()) {
            break;
        }
        engine.RunFrame();
    }
    for (int frame = 0; frame < 60; ++frame) engine.RunFrame();
    // With a walk, along the level with the keyboard's stick held right: its
    // pods, balls, poles and particles come into view, and the fragments are
    // counted where the frog has gone; without, at the level's start.
    const bool walk = state.range(0) != 0;
    if (walk) {
        PushKey(SDLK_d, true);
        for (int frame = 0; frame < kWalkFrames; ++frame) engine.RunFrame();
        PushKey(SDLK_d, false);
    }
    const uint64_t lateStates = drawvariants::Count() - readStates;
    drawvariants::SetCounting(false);
    const auto laterStart = Clock::now();
    engine.RunFrame();
    glFinish();
    const double laterMs = std::chrono::duration<double, std::milli>(Clock::now() - laterStart).count();

    SetSize(engine, kWidth, kHeight);
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame();
    PassTimer timer;
    timer.SetCountPasses(true);
    engine.GetGraphics().SetPassTimer(&timer);
    for (auto _ : state) {
        engine.RunFrame();
        timer.Collect();
    }
    engine.GetGraphics().SetPassTimer(nullptr);
    if (const char* shot = getenv("ZEPALUNE_MEADOW_SHOT")) {
        // Drawn again without the swap, so that the back buffer holds it.
        engine.GetGraphics().Update(0.016f);
        WriteWindowShot(shot, kWidth, kHeight);
    }
    const double screen = static_cast<double>(kWidth) * kHeight * timer.Frames();
    double all = 0.0;
    std::printf("\nMeadow at %d x %d, fragments a frame by pass, in screens, over %d frames:\n", kWidth, kHeight,
                timer.Frames());
    for (int pass = 0; pass < PassTimer::Count; ++pass) {
        const double screens = static_cast<double>(timer.PassFragments(static_cast<PassTimer::Pass>(pass))) / screen;
        all += screens;
        std::printf("  %-10s %7.3f  (%7.3f ms)\n", PassTimer::Name(static_cast<PassTimer::Pass>(pass)), screens,
                    timer.AverageMs(static_cast<PassTimer::Pass>(pass)));
    }
    std::printf("Meadow frame fragments, %s: %.3f screens\n", walk ? "after the walk" : "at the start", all);
    std::printf("Meadow at 320 x 200: the frame that read it %.1f ms, the three after %.1f, %.1f, %.1f ms; a frame of "
                "play %.1f ms\n",
                readMs, afterMs[0], afterMs[1], afterMs[2], laterMs);
    std::printf("Draw states first met after the frame that read Meadow, in %d frames of play: %llu\n",
                walk ? kWalkFrames + 60 : 60, static_cast<unsigned long long>(lateStates));
    state.counters["screens"] = all;
    state.counters["late states"] = static_cast<double>(lateStates);
    engine.Shutdown();
}

BENCHMARK(BM_MeadowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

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
