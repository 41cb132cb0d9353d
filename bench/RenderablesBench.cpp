// Costs of the renderable family: triangulating and building terrain for long
// outlines, drawing 500 skinned meshes, and the particle pass with 10 systems
// of 300 particles. The drawing benchmarks run whole frames on whatever
// OpenGL the display offers (Mesa's software renderer under Xvfb in CI).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"
#include "rendering/ParticleSystem.h"
#include "rendering/TerrainBuilder.h"
#include "rendering/Triangulation.h"
#include "world/Light.h"

namespace {

// A wavy, concave closed outline of n points around the origin, clockwise as
// land outlines are drawn.
std::vector<Vector3> WavyOutline(int n) {
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The negative step walks the angle clockwise from the positive x axis. With n = 4, point
        // 1 has a = -pi/2 and lands at about (0, -5000). Since i stops at n - 1, the first point
        // is not repeated at the end.
        float a = -6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        // Twelve waves per turn move the radius between 4250 and 5750, which gives the outline its
        // concave stretches at whatever n is asked for.
        float r = 5000.0f * (1.0f + 0.15f * std::sin(12.0f * a));
        points.push_back(Vector3(r * std::cos(a), r * std::sin(a), -200.0f));
    }
    return points;
}

void BM_Triangulate(benchmark::State& state) {
    const std::vector<Vector3> outline = WavyOutline(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The points and both index lists are made anew in every iteration, so no run starts from
        // lists an earlier one has changed. The time reported therefore includes the reordering
        // and these allocations, not the triangulation alone.
        std::vector<Vector3> points = MakeCounterClockwise(outline);
        std::vector<uint32_t> remaining(points.size());
        std::iota(remaining.begin(), remaining.end(), 0u);
        std::vector<uint32_t> triangles;
        Triangulate(remaining, triangles, points);
        // Keeps the optimizer from treating the result as unused and dropping the work.
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_Triangulate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildTerrainStrip(benchmark::State& state) {
    const std::vector<Vector3> outline = WavyOutline(static_cast<int>(state.range(0)));
    // One builder serves all iterations, so storage it holds on to between builds is not paid for
    // again; the zones are made afresh each time.
    TerrainBuilder builder;
    for (auto _ : state) {
        std::vector<TerrainZone> zones = {{0.1f, 0.3f, 0.5f, 1}, {0.6f, 0.8f, 0.5f, 2}, {0.9f, 0.05f, 0.3f, 3}};
        builder.Build(outline, zones, 400.0f, 0.75f);
        benchmark::DoNotOptimize(builder.m_strip.data());
    }
}
BENCHMARK(BM_BuildTerrainStrip)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A window and an engine whose Graphics draws into it.
class Scene {
public:
    // Each failed step returns early and leaves m_engine null, which is what Ok() tests. The
    // engine comes last because Graphics needs the context that SDL_GL_CreateContext has just made
    // current.
    Scene() {
        // The last argument, 0, leaves a value already in the environment alone, so a caller can
        // still choose another driver. It has to be set before the context is created.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        IMG_Init(IMG_INIT_PNG);
        // SDL reads these attributes when the window and context are made, so they must come
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (m_window == nullptr) return;
        m_context = SDL_GL_CreateContext(m_window);
        if (m_context == nullptr) return;
        m_engine = std::make_unique<GameEngine>();
        m_engine->GetObjectManager().Init();
        m_engine->GetArtRegister().Init();
        Graphics& graphics = m_engine->GetGraphics();
        graphics.Init();
        graphics.Resize(kWidth, kHeight);
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Light;
        m_engine->Bus().Broadcast(create);
        // The created object comes back in the message itself, so it can be read as soon as
        // Broadcast returns.
        auto* light = static_cast<Light*>(create.object);
        light->m_lightType = Light::Kind::Directional;
        light->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
        auto read = MakeMessage<MsgReadLevel>();
        // Handed straight to Graphics, not broadcast, so this call does not make the rest of the
        // engine react to a level being read.
        graphics.HandleMessage(read);
    }
    // Runs in the reverse order of construction: whatever holds GL objects has to go while the
    // context still exists. The null checks cover a constructor that stopped half way.
    ~Scene() {
        if (m_engine) {
            m_engine->GetGraphics().Shutdown();
            m_engine->GetObjectManager().Shutdown();
            m_engine.reset();
        }
        if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
        if (m_window != nullptr) SDL_DestroyWindow(m_window);
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ok() const { return m_engine != nullptr; }
    // Kills every model made here and reaps them.
    void Clear() {
        for (Model* model : m_models) model->Kill();
        // The pointers are dropped before the update that reaps the models, so none is left
        // dangling here. The light is not in this list and stays for the next benchmark.
        m_models.clear();
        m_engine->GetObjectManager().Update(0.016f);
        auto read = MakeMessage<MsgReadLevel>();
        m_engine->GetGraphics().HandleMessage(read);
    }
    GameEngine& Engine() { return *m_engine; }
    // The scene keeps the pointer only so that Clear can kill the model; callers must not use it
    // after that.
    Model* AddModel(float x, float y, float z) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Model;
        m_engine->Bus().Broadcast(create);
        auto* model = static_cast<Model*>(create.object);
        model->m_position = Vector4(x, y, z, 0.0f);
        m_models.push_back(model);
        return model;
    }
    void Frame() {
        m_engine->GetGraphics().Update(0.016f);
        // Waits until the drawing is done, so that a timed frame covers the rendering and not just
        // the queueing of commands.
        glFinish();
    }

    static constexpr int kWidth = 1170;
    static constexpr int kHeight = 760;

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<GameEngine> m_engine;
    std::vector<Model*> m_models;
};

// One window and engine for every drawing benchmark; each leaves it empty.
Scene& TheScene() {
    // Built at the first call, so the benchmarks that need no drawing can run without opening a
    // window.
    static Scene scene;
    return scene;
}

void BM_DrawSkinnedMeshes(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.Ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    for (int k = 0; k < count; ++k) {
        // Rows of 25, using integer division: k = 499 falls in column 24 of row 19, at x = 1300, y
        // = 540.
        Model* bar = scene.AddModel(-1100.0f + 100.0f * (k % 25), -600.0f + 60.0f * (k / 25), -1500.0f);
        bar->m_scale = Vector3(0.4f, 0.4f, 0.4f);
        bar->SetMesh("SkinnedBar");
        bar->GetMeshRenderable()->PlayAnimation("bar_bend", 0.0f);
        // Staggers the clocks, from 0 for the first bar to 0.998 for the last of 500, so the bars
        // do not all share one pose.
        bar->GetMeshRenderable()->m_time = 0.002f * static_cast<float>(k);
    }
    // An untimed frame first, to keep first-use work out of the numbers.
    scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["meshes"] = count;
    // The library may call this function several times while it settles on an iteration count;
    // without this, the meshes would pile up from call to call.
    scene.Clear();
}
// Wall-clock time, because work done on the driver's own threads would not show in this thread's
// CPU time.
BENCHMARK(BM_DrawSkinnedMeshes)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParticleFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.Ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Graphics& graphics = scene.Engine().GetGraphics();
    std::vector<ParticleSystem*> systems;
    for (int s = 0; s < 10; ++s) {
        ParticleSystem* system = graphics.CreateParticleSystem();
        system->m_texture = graphics.GetTexture("Assets/Particles/spark.png");
        systems.push_back(system);
    }
    auto refill = [&]() {
        for (std::size_t s = 0; s < systems.size(); ++s) {
            // Ends only because AddParticle raises the count, which also serves as the new
            // particle's index.
            while (systems[s]->ParticleCount() < ParticleSystem::kMaxParticles) {
                Particle p;
                const int k = systems[s]->ParticleCount();
                // Each system gets its own block, 30 particles to a row: s = 2, k = 31 starts at x
                // = -537, y = -294. A row spans 87 units against 180 between systems, so the
                // blocks start apart.
                p.position = Vector3(-900.0f + 180.0f * s + 3.0f * (k % 30), -300.0f + 6.0f * (k / 30), -1200.0f);
                p.velocity = Vector3(std::cos(0.1f * k) * 40.0f, 60.0f, 0.0f);
                p.acceleration = Vector3(0.0f, -20.0f, 0.0f);
                p.size[0] = p.size[1] = 20.0f;
                p.lifetime = 0.0f;
                systems[s]->AddParticle(p);
            }
        }
    };
    refill();
    scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["particles"] = 10 * ParticleSystem::kMaxParticles;
    // Clear handles models only, so the systems are destroyed here; otherwise they would also be
    // drawn in BM_EmptyFrame.
    for (ParticleSystem* system : systems) graphics.DestroyParticleSystem(system);
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with no particle system, to read the particles' share.
void BM_EmptyFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.Ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    scene.Frame();
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildGeometryRenderable(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.Ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Model* land = scene.AddModel(0.0f, 0.0f, -200.0f);
    land->m_scale = Vector3(1.0f, 1.0f, 200.0f);
    // Must come before GetGeometryRenderable, which fetches the renderable chosen here.
    land->SetRenderableType(RenderableType::Geometry);
    GeometryRenderable* geometry = land->GetGeometryRenderable();
    const std::vector<Vector3> outline = WavyOutline(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Rebuilds the same renderable each time, so replacing the previous geometry is part of
        // the cost, and glFinish adds any GL work still pending.
        geometry->BuildFromPolygon(outline);
        glFinish();
    }
    scene.Clear();
}
BENCHMARK(BM_BuildGeometryRenderable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
