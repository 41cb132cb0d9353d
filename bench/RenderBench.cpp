// Frames of the deferred renderer at 1170 x 760: one directional light, 16
// point lights and 4 spot lights over geometry that fills the screen. Prints
// frames per second and the GPU time of each pass (timer queries), in
// milliseconds. Runs on whatever OpenGL the display offers (Mesa's software
// renderer under Xvfb in CI).

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "rendering/Graphics.h"
#include "rendering/PassTimer.h"
#include "rendering/ShaderProgram.h"
#include "rendering/Texture.h"
#include "world/Light.h"

namespace {

constexpr int kWidth = 1170;
constexpr int kHeight = 760;

// A wall of terrain facing the camera, drawn with the terrain program and the
// default textures: the stand-in for a level's land.
class Wall : public Renderable {
public:
    Wall(GameEngine& engine, Graphics& graphics, Model* owner, float z)
        : Renderable(engine, graphics, owner, RenderableType::Geometry) {
        const float corners[4][2] = {{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}};
        for (int k = 0; k < 4; ++k) {
            const float vertex[18] = {corners[k][0], corners[k][1], z, 0, 0, 1, corners[k][0] / 3000.0f,
                                      corners[k][1] / 3000.0f, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
            std::memcpy(m_vertices[k], vertex, sizeof vertex);
        }
    }
    void Draw(float) override {
        Graphics& graphics = *m_graphics;
        const ShaderProgram* program = graphics.FindProgram("stencil_pass");
        const Matrix4& modelView = graphics.ModelView().Top();
        program->Use();
        program->SetMatrix4(Uniform::ModelViewProjection, graphics.Projection() * modelView);
        program->SetMatrix4(Uniform::ModelView, modelView);
        program->SetMatrix3(Uniform::NormalMatrix, modelView.UpperLeft().Inverse().Transposed());
        const Uniform samplers[4] = {Uniform::Texture, Uniform::Specular, Uniform::NormalMap, Uniform::Emissive};
        const char* maps[4] = {Graphics::kWhiteTexture, Graphics::kWhiteTexture, Graphics::kNormalTexture,
                               Graphics::kBlackTexture};
        for (int k = 0; k < 4; ++k) {
            program->SetInt(samplers[k], k);
            graphics.StateCache().BindTexture2D(GL_TEXTURE0 + k, graphics.GetTexture(maps[k])->m_texture);
        }
        graphics.StateCache().BindVertexArray(0);
        graphics.BindBufferCached(GL_ARRAY_BUFFER, 0);
        const int sizes[6] = {3, 3, 2, 3, 3, 4};
        int offset = 0;
        for (int attribute = 0; attribute < 6; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, 72, &m_vertices[0][offset]);
            offset += sizes[attribute];
        }
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        for (int attribute = 0; attribute < 6; ++attribute) glDisableVertexAttribArray(attribute);
    }

private:
    float m_vertices[4][18];
};

struct Scene {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GameEngine> engine;
    std::unique_ptr<Model> owner;

    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        IMG_Init(IMG_INIT_PNG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        window = SDL_CreateWindow("RenderBench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (window == nullptr) return false;
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) return false;
        SDL_GL_SetSwapInterval(0);

        engine = std::make_unique<GameEngine>();
        engine->GetObjectManager().Init();
        Graphics& graphics = engine->GetGraphics();
        graphics.Init();
        graphics.Resize(kWidth, kHeight);
        owner = std::make_unique<Model>(*engine);
        graphics.AddRenderable<Wall>(*engine, graphics, owner.get(), -300.0f);
        auto read = MakeMessage<MsgReadLevel>();
        graphics.HandleMessage(read);

        Light* sun = AddLight(Light::Kind::Directional);
        sun->m_lightDirection = Vector3(0.2f, -0.3f, -1.0f);
        sun->m_diffuse = Vector3(0.1f, 0.1f, 0.15f);
        for (int k = 0; k < 16; ++k) {
            Light* light = AddLight(Light::Kind::Point);
            const float x = -360.0f + 240.0f * static_cast<float>(k % 4);
            const float y = -220.0f + 146.0f * static_cast<float>(k / 4);
            light->m_position = Vector4(x, y, -250.0f, 0.0f);
            light->m_radius = 200.0f;
            light->m_diffuse = Vector3(0.3f + 0.05f * (k % 3), 0.3f, 0.35f);
            light->m_specular = Vector3(0.2f, 0.2f, 0.2f);
        }
        for (int k = 0; k < 4; ++k) {
            Light* spot = AddLight(Light::Kind::Spot);
            spot->m_position = Vector4(-240.0f + 160.0f * k, 0.0f, -100.0f, 0.0f);
            spot->m_lightDirection = Vector3(0.0f, 0.0f, -1.0f);
            spot->m_radius = 400.0f;
            spot->m_diffuse = Vector3(1.5f, 1.4f, 1.2f);
            spot->SetOuterAngle(0.4f);
            spot->m_innerAngle = 0.3f;
        }
        return true;
    }

    Light* AddLight(int type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Light;
        engine->Bus().Broadcast(create);
        auto* light = static_cast<Light*>(create.object);
        light->m_lightType = type;
        return light;
    }

    void Close() {
        if (engine) {
            engine->GetGraphics().Shutdown();
            engine->GetObjectManager().Shutdown();
        }
        owner.reset();
        engine.reset();
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        IMG_Quit();
        SDL_Quit();
    }
};

void BM_DeferredFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no OpenGL window (is there a display?)");
        scene.Close();
        return;
    }
    Graphics& graphics = scene.engine->GetGraphics();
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
