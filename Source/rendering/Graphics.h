#pragma once

#include <GL/glew.h>

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <unordered_map>
#include <list>
#include <vector>

#include "engine/Matrix4.h"
#include "engine/System.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "rendering/DeferredShader.h"
#include "rendering/GLStateCache.h"
#include "rendering/GraphicsPool.h"
#include "rendering/LightData.h"
#include "rendering/MatrixStack.h"
#include "rendering/RenderCommand.h"
#include "rendering/Renderable.h"
#include "rendering/ShaderProgram.h"

class AnimationClip;
class BezierSegment;
class Camera;
class Mesh;
class ParticleSystem;
class Tool;
struct Particle;
class Object;
class PassTimer;
struct SDL_mutex;
struct Texture;
struct UIQuad;

// The renderer: owns every OpenGL resource and draws one frame per update
// through the deferred pipeline (geometry buffer, light volumes, emissive,
// bloom, fog, then the objects' own drawing and the UI over the result).
//
// Renderables, particle systems and UI quads read the public state below
// directly: projection, model-view and light-view stacks, light projection,
// frustum planes, near and far, active camera, paused flag, fog far and
// viewport size.
class Graphics : public System {
public:
    // Destroys a renderable in place and gives its block back to the pool.
    struct PoolDeleter {
        GraphicsPool* pool = nullptr;
        std::size_t size = 0;
        void operator()(Renderable* renderable) const { pool->Destroy(renderable, size); }
    };
    using RenderablePtr = std::unique_ptr<Renderable, PoolDeleter>;
    // A list, so that taking one out keeps the order without moving the rest
    // (a level clear takes out thousands).
    using RenderableList = std::list<RenderablePtr>;

    static constexpr int kDefaultWidth = 1170;
    static constexpr int kDefaultHeight = 760;
    static constexpr float kFieldOfView = 60.0f;
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 1000000.0f;
    static constexpr float kUiHalfHeight = 300.0f;
    // The UI's half width in the start-up window, where the screens' files
    // are laid out.
    static constexpr float kDefaultUiHalfWidth = kUiHalfHeight * kDefaultWidth / kDefaultHeight;
    static constexpr int kCirclePoints = 60;
    static constexpr const char* kSkyboxPath = "Assets/Environment/Forest/testskybox.png";
    static constexpr const char* kWhiteTexture = "Assets/Shaders/white.png";
    static constexpr const char* kBlackTexture = "Assets/Shaders/black.png";
    static constexpr const char* kNormalTexture = "Assets/Shaders/normal.png";

    explicit Graphics(GameEngine& engine);
    ~Graphics() override;

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    // Resource caches: loaded on first use, kept until shutdown. A texture
    // that cannot be read takes the fatal path ("PNG loading error").
    Texture* GetTexture(const char* path);
    // A texture named by a data file (a level's art, an overlay, a word): one
    // that cannot be used (missing, damaged, empty, past the size limits)
    // gives the white texture as a stand-in, with one console line per path,
    // and the game goes on.
    Texture* GetArtTexture(const char* path);
    ShaderObject* GetShaderObject(const std::string& path, ShaderKind kind);
    // Links and caches a program under the name unless the name is cached.
    void CreateProgram(const std::string& name, const char* vertex, const char* fragment, const char* geometry);
    // Null when no program of that name exists.
    ShaderProgram* FindProgram(const std::string& name);
    const std::map<std::string, ShaderProgram>& Programs() const { return m_programs; }
    const std::map<std::string, ShaderObject>& ShaderObjects() const { return m_shaderObjects; }
    std::size_t TextureCount() const { return m_textures.size(); }

    void SetPerspective(float width, float height, float fieldOfView, float nearPlane, float farPlane);
    void SetUIProjection(float width, float height, float nearPlane, float farPlane);
    // The answer to MsgSetResolution: viewport, targets and projections.
    void Resize(int width, int height);

    // True for a version string of OpenGL 3.3 or later: the integer at its
    // start is the major version, the one from its third character the minor.
    static bool IsVersionSupported(const char* version);
    // The fog far the composition takes: (far - near) / (volume - near) + 1,
    // or 1 (no fog) when the fog volume does not lie beyond the near plane.
    static float FogTerm(float fogFar, float fogVolume, float nearPlane);
    // The light projection and light view of a light (the shadow set-up of the
    // light pass); the direction is normalised first, so any non-zero one
    // (straight down included) gives rotations.
    static void LightMatrices(const LightData& light, const Vector3& cameraPosition, float nearPlane,
                              float farPlane, Matrix4& lightProjection, Matrix4& lightView);

    // True when a sphere (centre in eye space, w = 1) lies outside a frustum
    // plane by more than its radius.
    bool IsSphereOutside(const Vector4& centre, float radius) const;

    void BindBufferCached(GLenum target, GLuint buffer) { m_cache.BindBuffer(target, buffer); }
    GLStateCache& StateCache() { return m_cache; }
    GraphicsPool& Pool() { return m_pool; }
    DeferredShader& Deferred() { return m_deferred; }

    // A debug line over the scene with the "primitive" program.
    void DrawLine(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float width, float r,
                  float g, float b, float a);

    // Builds a renderable of class T in the pool and lists it for drawing;
    // MsgCreateRenderable builds its three kinds through it.
    template <class T, class... Args>
    T* AddRenderable(Args&&... args) {
        T* renderable = m_pool.Construct<T>(std::forward<Args>(args)...);
        m_drawn.emplace_back(renderable, PoolDeleter{&m_pool, sizeof(T)});
        MarkDirty();
        return renderable;
    }

    // Regroups the renderables into the draw batches.
    void RebuildBatches();
    const std::vector<std::vector<Renderable*>>& Batches() const { return m_batches; }
    bool BatchesDirty() const { return m_batchesDirty; }
    bool LevelLoading() const { return m_levelLoading; }

    // The renderables held for models, drawn and hidden, and the objects
    // announced to it, lights apart as well.
    const RenderableList& DrawnRenderables() const { return m_drawn; }
    const RenderableList& HiddenRenderables() const { return m_hidden; }
    // Drawn objects in announcement order; a slot of an object killed since the
    // last frame holds null until the next frame compacts the list.
    const std::vector<Object*>& RegisteredObjects() const { return m_objects; }
    const std::vector<Object*>& Lights() const { return m_lights; }
    UIQuad* UiQuadHead() const { return m_uiQuads; }

    // Times the passes of every frame on the GPU while attached (benchmark).
    void SetPassTimer(PassTimer* timer) { m_passTimer = timer; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const int& ViewportWidth() const { return m_width; }
    const int& ViewportHeight() const { return m_height; }
    const Matrix4& Projection() const { return m_projection; }
    const Matrix4& View() const { return m_view; }
    const Matrix4& CameraToWorld() const { return m_cameraToWorld; }
    const Matrix4& UIProjection() const { return m_uiProjection; }
    Matrix4& LightProjection() { return m_lightProjection; }
    MatrixStack& ModelView() { return m_modelView; }
    MatrixStack& LightView() { return m_lightView; }
    const std::array<Vector4, 6>& FrustumPlanes() const { return m_frustum; }
    float Near() const { return m_near; }
    float Far() const { return m_far; }
    Camera* ActiveCamera() const { return m_camera; }
    bool Paused() const { return m_paused; }
    bool DebugDrawing() const { return m_debugDraw; }
    bool EditorOn() const { return m_editor; }
    float UiHalfWidth() const { return m_uiHalfWidth; }
    float UiHalfHeight() const { return m_uiHalfHeight; }
    float PreviousUiHalfWidth() const { return m_previousUiHalfWidth; }
    float PreviousUiHalfHeight() const { return m_previousUiHalfHeight; }
    const Vector3& FogColor() const { return m_fogColor; }
    float FogFar() const { return m_fogFar; }
    float FogVolume() const { return m_fogVolume; }
    float FogCap() const { return m_fogCap; }
    GLuint CircleBuffer() const { return m_circleBuffer; }
    const std::array<Texture*, 6>& SkyboxTextures() const { return m_skybox; }

    // ---- Renderables, particles, render commands and debug primitives
    // (GraphicsRenderables.cpp and GraphicsPrimitives.cpp).

    // The mesh cache: a file that cannot be opened takes the fatal path
    // ("Mesh loading error"); a corrupt one gives an empty mesh.
    Mesh* GetMesh(const char* path);
    // The animation cache: null (and nothing kept) when the file cannot be read.
    AnimationClip* GetAnimation(const char* path);
    const std::map<std::string, std::unique_ptr<Mesh>>& Meshes() const { return m_meshes; }

    // Answers the messages of the renderable family; false for other ids.
    bool HandleRenderableMessage(Message& message);

    ParticleSystem* CreateParticleSystem();
    void DestroyParticleSystem(ParticleSystem* system);
    // The live particle systems in creation order.
    const std::vector<ParticleSystem*>& ParticleSystems();

    // The render-command queue, run and emptied once a frame after the
    // objects have drawn; guarded by the mutex.
    void QueueRenderCommand(const RenderCommand& command);
    void RunRenderCommands();
    std::size_t QueuedRenderCommands() const { return m_renderCommands.size(); }
    bool Wireframe() const { return m_wireframe; }
    const std::vector<Tool*>& ToolDraws() const { return m_toolDraws; }
    // Draws one registered tool's placing helpers and selection. The editor
    // sets it, so the renderer holds its tools only by their address.
    using ToolDrawHook = void (*)(Tool& tool, Graphics& graphics);
    void SetToolDrawHook(ToolDrawHook hook) { m_toolDrawHook = hook; }

    void DrawArrow(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float width, float r,
                   float g, float b, float a);
    void DrawCircle(float x, float y, float z, float width, float radiusX, float radiusY, float r, float g, float b,
                    float a);
    void DrawBox(float halfWidth, float halfHeight, float angle, float x, float y, float z, float r, float g, float b,
                 float a, float width);
    // A square of the half size about the centre with its two diagonals.
    void DrawCrossedSquare(float half, const Vector3& centre, float width, float r, float g, float b, float a);
    void DrawFilledQuad(const float* corners, float r, float g, float b, float a);
    void DrawBezier(const float* points, float r, float g, float b, float a);
    void DrawBezierSegment(const BezierSegment& segment, float r, float g, float b, float a);
    void DrawGrid(const Vector3& u, const Vector3& v, const Vector3& centre, float sizeU, float sizeV, float width,
                  float spacing, float r, float g, float b, float a);
    void DrawCornerMarks(float halfWidth, float halfHeight, float angle, float width, const Vector4& centre, float r,
                         float g, float b, float a);

    // The line segments the primitives draw, computed without drawing (for
    // tests and for callers that batch lines).
    static std::vector<std::pair<Vector3, Vector3>> ArrowLines(const Vector3& from, const Vector3& to);
    static std::vector<std::pair<Vector3, Vector3>> BoxLines(float halfWidth, float halfHeight, float angle,
                                                              const Vector3& centre);
    static std::vector<std::pair<Vector3, Vector3>> GridLines(const Vector3& u, const Vector3& v, const Vector3& centre,
                                                               float sizeU, float sizeV, float spacing);
    static std::vector<std::pair<Vector3, Vector3>> CornerMarkLines(float halfWidth, float halfHeight, float angle,
                                                                     const Vector3& centre);

private:
    void DrawPrimitive(GLenum mode, const float* points, int count, float width, const Vector4& color);
    void RebuildMeshBatches();
    void DrawMeshBatch(const std::vector<Renderable*>& batch, const ShaderProgram& program, float dt);
    void DrawParticleSystems();
    void CompactParticleSystems();
    void ReleaseRenderableResources();

    std::map<std::string, std::unique_ptr<Mesh>> m_meshes;
    std::map<std::string, std::unique_ptr<AnimationClip>> m_animations;
    // In creation order (the order they draw in); a destroyed one leaves an
    // empty slot until the next compaction, and its place is found through
    // m_particleSlots, so destroying one costs no search.
    std::vector<ParticleSystem*> m_particleSystems;
    std::unordered_map<ParticleSystem*, std::size_t> m_particleSlots;
    std::size_t m_freedParticleSlots = 0;
    std::vector<RenderCommand> m_renderCommands;
    std::vector<Tool*> m_toolDraws;
    ToolDrawHook m_toolDrawHook = nullptr;
    bool m_wireframe = false;
    // ---- end of the renderable family's part

    void BuildPrograms();
    void DrawSkybox();
    void GeometryPass(float dt);
    void LightPass();
    void ParticlePass();
    void DrawQuads(float dt);
    void DrawObjects();
    void CompactObjects();
    void DrawUiQuads();
    void DrawTools();
    void ResetState();
    void MarkDirty();
    void CheckError(int line);
    void BeginPass(int pass);
    void EndPass();

    void CreateRenderable(Message& message);
    void DestroyRenderable(Renderable* renderable);
    static void MoveRenderable(RenderableList& from, RenderableList& to, Renderable* renderable);
    UIQuad* CreateUiQuad();
    void DestroyUiQuad(UIQuad* quad);
    void AnswerScreenToWorld(Message& message) const;

    GLStateCache m_cache;
    GraphicsPool m_pool;

    Matrix4 m_projection;
    Matrix4 m_view;
    std::array<Vector4, 6> m_frustum{};
    MatrixStack m_modelView;
    MatrixStack m_lightView;
    Matrix4 m_lightProjection;
    Matrix4 m_cameraToWorld;
    Matrix4 m_uiProjection;
    float m_near = kNear;
    float m_far = kFar;
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    float m_uiHalfHeight = kUiHalfHeight;
    float m_uiHalfWidth = kDefaultUiHalfWidth;
    // Before the first resize they read as the start-up extents.
    float m_previousUiHalfHeight = kUiHalfHeight;
    float m_previousUiHalfWidth = kDefaultUiHalfWidth;
    Camera* m_camera = nullptr;

    bool m_debugDraw = false;
    bool m_editor = false;
    bool m_paused = false;
    bool m_levelLoading = false;
    bool m_batchesDirty = false;
    // Set by a level's read: the next frame, drawn under the loading screen,
    // also draws each mesh batch that lies wholly out of view once.
    bool m_buildBatchStates = false;
    bool m_initialised = false;

    std::map<std::string, Texture*> m_textures;
    std::set<std::string> m_refusedTextures;
    std::map<std::string, ShaderObject> m_shaderObjects;
    std::map<std::string, ShaderProgram> m_programs;

    RenderableList m_drawn;
    RenderableList m_hidden;
    std::vector<std::vector<Renderable*>> m_batches;
    std::vector<Object*> m_objects;
    // Where each drawn object sits in m_objects, so a kill costs no search: a
    // level clear kills thousands of objects at once.
    std::unordered_map<Object*, std::size_t> m_objectSlots;
    std::size_t m_freedObjectSlots = 0;
    std::vector<Object*> m_lights;
    UIQuad* m_uiQuads = nullptr;
    std::vector<UIQuad*> m_uiScratch;
    SDL_mutex* m_mutex = nullptr;

    std::array<Vector3, kCirclePoints> m_circlePoints{};
    GLuint m_circleBuffer = 0;
    std::array<Texture*, 6> m_skybox{};
    const ShaderProgram* m_skyboxProgram = nullptr;
    DeferredShader m_deferred;

    // Black until Init makes it white; no fog until a level's fog sets the
    // volume beyond the near plane.
    Vector3 m_fogColor{0.0f, 0.0f, 0.0f};
    float m_fogFar = 10000.0f;
    float m_fogVolume = 0.0f;
    float m_fogCap = 1.0f;

    PassTimer* m_passTimer = nullptr;
};
