/*
 * Draws each frame with a deferred renderer and keeps the resources this needs: programs,
 * textures, renderables, lights and UI quads. Init sets up OpenGL, builds the programs and hands
 * them to m_deferred; it has to run before Update, and Shutdown undoes it. The rest of the engine
 * talks to it through HandleMessage, which changes the lists and settings or writes answers into
 * the message itself. Renderables live in m_drawn or m_hidden, and RebuildBatches sorts raw
 * pointers to the drawn ones into batches. Update then runs the passes in a fixed order, each
 * relying on the framebuffer, blend and depth state left by the ones before it.
 */
#include "rendering/Graphics.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/MessageBus.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "platform/Fatal.h"
#include "rendering/Camera.h"
#include "rendering/DrawVariants.h"
#include "rendering/GLCheck.h"
#include "rendering/AnimationClip.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/LightSource.h"
#include "rendering/Mesh.h"
#include "rendering/ParticleSystem.h"
#include "rendering/MeshRenderable.h"
#include "rendering/PassTimer.h"
#include "rendering/QuadRenderable.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"

namespace {

// Goes to CheckGLError with the line number, so that a report says which source the line belongs
// to.
constexpr const char* kSource = "Graphics";
constexpr float kSmoothingThreshold = 0.75f;
// 180 divided by pi: an angle of 0.5 radians becomes about 28.65 degrees.
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kDirectionalRadius = 100.0f;

// One row per program. The name is the key in m_programs, the vertex path is required, and a null
// fragment or geometry path means that the program has no such stage.
struct ProgramFiles {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* geometry;
};

// The 17 programs in build order.
constexpr ProgramFiles kProgramFiles[] = {
    {"new_light", "Assets/Shaders/new_light.vs", "Assets/Shaders/new_light.fs", nullptr},
    {"primitive", "Assets/Shaders/primitive.vs", "Assets/Shaders/primitive.fs", nullptr},
    {"deferred_pass2", "Assets/Shaders/deferred_pass2.vs", "Assets/Shaders/deferred_pass2.fs", nullptr},
    {"shadow_pass", "Assets/Shaders/shadow_pass.vs", "Assets/Shaders/shadow_pass.fs", nullptr},
    {"font_shader", "Assets/Shaders/font_shader.vs", "Assets/Shaders/font_shader.fs", nullptr},
    {"stencil_pass", "Assets/Shaders/stencil_pass.vs", "Assets/Shaders/stencil_pass.fs", nullptr},
    {"skybox", "Assets/Shaders/skybox.vs", "Assets/Shaders/skybox.fs", nullptr},
    {"background", "Assets/Shaders/background.vs", "Assets/Shaders/background.fs", nullptr},
    {"ui", "Assets/Shaders/ui.vs", "Assets/Shaders/ui.fs", nullptr},
    {"bright_pass", "Assets/Shaders/ui.vs", "Assets/Shaders/bright_pass.fs", nullptr},
    {"blur_pass", "Assets/Shaders/ui.vs", "Assets/Shaders/blur_pass.fs", nullptr},
    {"deferred_results", "Assets/Shaders/ui.vs", "Assets/Shaders/deferred_results.fs", nullptr},
    {"emissive_pass", "Assets/Shaders/ui.vs", "Assets/Shaders/emissive_pass.fs", nullptr},
    {"stencil_shadow", "Assets/Shaders/stencil_shadow.vs", "Assets/Shaders/stencil_shadow.fs", nullptr},
    {"particle", "Assets/Shaders/particle.vs", "Assets/Shaders/particle.fs", nullptr},
    {"particle_update", "Assets/Shaders/particle_update.vs", nullptr, nullptr},
    {"particle_draw", "Assets/Shaders/particle_draw.vs", "Assets/Shaders/particle_draw.fs",
     "Assets/Shaders/particle_draw.gs"},
};

// Skybox faces: corners and the texture coordinates of each corner.
constexpr float kSkyboxFaces[6][4][3] = {
    {{-2, -2, -2}, {2, -2, -2}, {2, 2, -2}, {-2, 2, -2}},
    {{2, -2, 2}, {-2, -2, 2}, {-2, 2, 2}, {2, 2, 2}},
    {{-2, -2, 2}, {-2, -2, -2}, {-2, 2, -2}, {-2, 2, 2}},
    {{2, -2, -2}, {2, -2, 2}, {2, 2, 2}, {2, 2, -2}},
    {{-2, 2, -2}, {2, 2, -2}, {2, 2, 2}, {-2, 2, 2}},
    {{-2, -2, -2}, {-2, -2, 2}, {2, -2, 2}, {2, -2, -2}},
};
// Listed in the same corner order as each face of kSkyboxFaces, so one array serves all six faces.
constexpr float kSkyboxTexcoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Keeps the order of the remaining entries and does nothing when the object is not in the list.
void EraseFirst(std::vector<Object*>& list, Object* object) {
    auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) list.erase(found);
}

// The rotation whose rows are a, b and c.
Matrix4 RowsMatrix(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Only the upper three by three part is written. The fourth row and column stay as the Matrix4
    // constructor leaves them, and the products with a translation in LightMatrices need them to
    // be those of the identity.
    Matrix4 m;
    m(0, 0) = a.x;
    m(0, 1) = a.y;
    m(0, 2) = a.z;
    m(1, 0) = b.x;
    m(1, 1) = b.y;
    m(1, 2) = b.z;
    m(2, 0) = c.x;
    m(2, 1) = c.y;
    m(2, 2) = c.z;
    return m;
}

Vector4 Row(const Matrix4& m, int row) { return Vector4(m(row, 0), m(row, 1), m(row, 2), m(row, 3)); }

// Divides the distance w along with the normal, so the plane stays where it is and only its scale
// changes. A divisor of zero, infinity or NaN returns the plane as it came, which keeps such a
// division out of the culling tests.
Vector4 PlaneOver(const Vector4& plane, float divisor) {
    if (divisor == 0.0f || !std::isfinite(divisor)) return plane;
    return Vector4(plane.x / divisor, plane.y / divisor, plane.z / divisor, plane.w / divisor);
}

}  // namespace

// m_deferred gets the same state cache that the passes here use, so both sides work from one
// record of what is bound and enabled.
Graphics::Graphics(GameEngine& engine) : System(engine) {
    m_lightProjection = Matrix4::Identity();
    m_cameraToWorld = Matrix4::Identity();
    m_deferred.SetShadowMapSize(2048);
    m_deferred.SetStateCache(&m_cache);
}

// After a Shutdown most of these lists are already empty and little is left to do. The pool is
// freed last, because the textures and UI quads destroyed before that come from it.
Graphics::~Graphics() {
    ReleaseRenderableResources();
    m_drawn.clear();
    m_hidden.clear();
    // Without a Shutdown the OpenGL names are gone with the context; the
    // records are destroyed all the same.
    for (auto& [path, texture] : m_textures) m_pool.Destroy(texture);
    m_textures.clear();
    while (m_uiQuads != nullptr) DestroyUiQuad(m_uiQuads);
    m_pool.FreeAll();
}

void Graphics::CheckError(int line) { CheckGLError(line, kSource); }

// Reads the major number from the start and the minor number from the third character, which takes
// a one-digit major as given. "3.3.0" gives 3 and 3 and passes, "3.2" fails, and "4.0" passes on
// its major number alone. A null string, which glGetString returns on failure, counts as
// unsupported.
bool Graphics::IsVersionSupported(const char* version) {
    if (version == nullptr) return false;
    const int major = std::atoi(version);
    const int minor = std::strlen(version) > 2 ? std::atoi(version + 2) : 0;
    return major > 3 || (major == 3 && minor >= 3);
}

// Places the fog distance on a scale that is 1 at the near plane and 2 at fogVolume. With a near
// plane of 1, a fogVolume of 101 and a fogFar of 51 the result is 50 / 100 + 1 = 1.5. The result
// is not clamped to that span.
float Graphics::FogTerm(float fogFar, float fogVolume, float nearPlane) {
    const float depth = fogVolume - nearPlane;
    // Written as a negated comparison so that a NaN depth also takes this way out, together with
    // zero and negative depths.
    if (!(depth > 1e-6f)) return 1.0f;
    const float term = (fogFar - nearPlane) / depth + 1.0f;
    return std::isfinite(term) ? term : 1.0f;
}

// The steps depend on each other: the entry points must be loaded before buffers and shaders are
// made, the programs must exist before they are handed out, and the size must be set before the
// targets and projections are built from it.
void Graphics::Init() {
    m_mutex = SDL_CreateMutex();

    // The cache must not believe anything about a context it has not seen, or it could skip a call
    // that is needed. Up to glewInit only OpenGL 1.1 functions may be used, since the newer entry
    // points are not loaded yet.
    m_cache.Forget();
    m_cache.Enable(GL_CULL_FACE);
    m_cache.CullFace(GL_BACK);
    m_cache.Enable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    m_cache.Enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);

    // The step is 2 * pi / 60, so 60 points go once around a circle of radius 0.5. Point 0 is
    // (0.5, 0, 0) and point 15, a quarter turn on, is (0, 0.5, 0).
    for (int k = 0; k < kCirclePoints; ++k) {
        const float angle = static_cast<float>(k) * 0.10471976f;
        m_circlePoints[k] = Vector3(0.5f * std::cos(angle), 0.5f * std::sin(angle), 0.0f);
    }
    CheckError(__LINE__);

    // Makes GLEW load every entry point it can find, even those the driver does not list as
    // extensions; core contexts need this.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        FatalError("GLEW failed to initialize. Game will now terminate.", "OpenGL error");
    }
    // GLEW's start may leave one error behind.
    glGetError();
    CheckError(__LINE__);

    if (!IsVersionSupported(reinterpret_cast<const char*>(glGetString(GL_VERSION)))) {
        FatalError("System does not support OpenGL version 3.3. OpenGL 3.3 is required to run Zepalune.",
                   "OpenGL error");
    }

    glGenBuffers(1, &m_circleBuffer);
    m_cache.BindBuffer(GL_ARRAY_BUFFER, m_circleBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Vector3) * kCirclePoints, m_circlePoints.data(), GL_STATIC_DRAW);
    m_cache.BindBuffer(GL_ARRAY_BUFFER, 0);

    // Everything below looks programs up by name, so they have to be built first.
    BuildPrograms();
    m_deferred.SetPrograms(FindProgram("deferred_pass2"), FindProgram("bright_pass"), FindProgram("blur_pass"),
                           FindProgram("deferred_results"), FindProgram("emissive_pass"));
    m_deferred.SetVolumeProgram(FindProgram("primitive"));
    m_skyboxProgram = FindProgram("skybox");

    // All faces use the same path. The first round loads the texture and the later ones get the
    // same record from m_textures. Clamping keeps the filter from mixing in the opposite edge,
    // which would show as seams along the cube.
    for (Texture*& face : m_skybox) {
        face = GetTexture(kSkyboxPath);
        glBindTexture(GL_TEXTURE_2D, face->m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Runs over references, so the locations land in the stored programs. Pointers taken from
    // FindProgram earlier, such as m_skyboxProgram, therefore see them too.
    for (auto& [name, program] : m_programs) LoadUniformLocations(program);

    // Nothing has been read yet: GeometryPass draws nothing and MarkDirty is ignored until
    // MsgReadLevel arrives.
    m_levelLoading = true;
    m_fogColor = Vector3(1.0f, 1.0f, 1.0f);

    m_width = kDefaultWidth;
    m_height = kDefaultHeight;
    glViewport(0, 0, m_width, m_height);
    m_deferred.Resize(m_width, m_height);
    SetPerspective(static_cast<float>(m_width), static_cast<float>(m_height), kFieldOfView, kNear, kFar);
    SetUIProjection(static_cast<float>(m_width), static_cast<float>(m_height), -1.0f, 1.0f);
    // Set last, because Resize and MsgGetTexture take it as the sign that the context and the
    // targets can be used.
    m_initialised = true;
    CheckError(__LINE__);
}

void Graphics::BuildPrograms() {
    for (const ProgramFiles& files : kProgramFiles) {
        CreateProgram(files.name, files.vertex, files.fragment, files.geometry);
    }
}

// Compiles each path once and shares the result: ui.vs serves five programs. The path alone is the
// key, so a file must be asked for with the same kind each time. The returned pointer has to
// survive later insertions, because CreateProgram collects up to three before it links; the map
// must therefore be one that does not move its elements.
ShaderObject* Graphics::GetShaderObject(const std::string& path, ShaderKind kind) {
    auto found = m_shaderObjects.find(path);
    if (found != m_shaderObjects.end()) return &found->second;
    const ShaderObject object = CompileShader(path, kind);
    CheckError(__LINE__);
    return &m_shaderObjects.emplace(path, object).first->second;
}

// A name that exists already keeps its first program and the new paths are ignored. A null
// fragment is valid, as particle_update shows, but a null vertex path is not, since it is turned
// into a std::string.
void Graphics::CreateProgram(const std::string& name, const char* vertex, const char* fragment,
                             const char* geometry) {
    if (m_programs.count(name) != 0) return;
    ShaderObject* vertexObject = GetShaderObject(vertex, ShaderKind::Vertex);
    ShaderObject* fragmentObject = fragment != nullptr ? GetShaderObject(fragment, ShaderKind::Fragment) : nullptr;
    ShaderObject* geometryObject = geometry != nullptr ? GetShaderObject(geometry, ShaderKind::Geometry) : nullptr;
    ShaderProgram program;
    LinkProgram(*vertexObject, fragmentObject, geometryObject, program);
    CheckError(__LINE__);
    m_programs.emplace(name, program);
}

// Gives null for an unknown name, and the passes skip their work on that. The pointer goes into
// m_programs and is dead once Shutdown clears the map.
ShaderProgram* Graphics::FindProgram(const std::string& name) {
    auto found = m_programs.find(name);
    return found != m_programs.end() ? &found->second : nullptr;
}

// For textures the game cannot run without. Each path is loaded once and later calls share the
// same record, which belongs to m_textures and must not be destroyed by the caller. Null comes
// back only for a null path.
Texture* Graphics::GetTexture(const char* path) {
    if (path == nullptr) return nullptr;
    auto found = m_textures.find(path);
    if (found != m_textures.end()) return found->second;
    Texture* texture = m_pool.Construct<Texture>();
    if (!Texture::Load(path, *texture)) {
        // The record is gone from here on, yet the code after this block stores and returns it, so
        // this depends on FatalError not returning.
        m_pool.Destroy(texture);
        char message[700];
        std::snprintf(message, sizeof message, "Can't open %s. Game will now terminate.", path);
        FatalError(message, "PNG loading error");
    }
    CheckError(__LINE__);
    m_textures.emplace(path, texture);
    return texture;
}

// The forgiving counterpart of GetTexture: a file that can't be loaded gives the default texture
// and the game goes on. A loaded texture lands in the same map, so both functions share it.
Texture* Graphics::GetArtTexture(const char* path) {
    if (path == nullptr) return nullptr;
    auto found = m_textures.find(path);
    if (found != m_textures.end()) return found->second;
    // A refused path is remembered, so a broken file is read and reported once and not on every
    // request. Later calls go straight to the default texture.
    if (m_refusedTextures.count(path) == 0) {
        Texture* texture = m_pool.Construct<Texture>();
        std::string reason;
        if (Texture::Load(path, *texture, &reason)) {
            CheckError(__LINE__);
            m_textures.emplace(path, texture);
            return texture;
        }
        m_pool.Destroy(texture);
        m_refusedTextures.insert(path);
        ConsoleLine("Texture", "%.300s refused: %s; the default texture stands in", path, reason.c_str());
    }
    // This goes through GetTexture, so a default texture that can't be loaded does end the game.
    return GetTexture(kWhiteTexture);
}

// Builds the projection and takes the six planes of the view volume from its rows. A point is
// inside when its clip x, y and z lie between -w and w; each plane is that test turned around, so
// a positive value means outside. The planes are in eye space and hold until the next call,
// however the camera moves.
void Graphics::SetPerspective(float width, float height, float fieldOfView, float nearPlane, float farPlane) {
    m_projection = Matrix4::Perspective(fieldOfView, height != 0.0f ? width / height : 1.0f, nearPlane, farPlane);
    m_near = nearPlane;
    m_far = farPlane;
    const Vector4 r0 = Row(m_projection, 0);
    const Vector4 r1 = Row(m_projection, 1);
    const Vector4 r2 = Row(m_projection, 2);
    const Vector4 r3 = Row(m_projection, 3);
    const Vector4 planes[6] = {-(r3 + r0), r0 - r3, -(r3 + r1), r1 - r3, -(r3 + r2), r2 - r3};
    // The side planes of a centred perspective pass through the eye, so their w is 0 and the
    // length of all four parts equals the length of the normal. After the division a dot product
    // is a distance that can be compared with a radius.
    for (int k = 0; k < 4; ++k) m_frustum[k] = PlaneOver(planes[k], planes[k].Length());
    // The near and far normals lie along z, so dividing by z is enough; the minus sign on the far
    // plane keeps it facing outwards. With the usual OpenGL matrix, near 1 and far 100 give (0, 0,
    // 1, 1) and (0, 0, -1, -100).
    m_frustum[4] = PlaneOver(planes[4], planes[4].z);
    m_frustum[5] = PlaneOver(planes[5], -planes[5].z);
}

// The UI keeps a fixed height and its width follows the window: 1920 by 1080 gives a half width of
// about 1.78 times kUiHalfHeight.
void Graphics::SetUIProjection(float width, float height, float nearPlane, float farPlane) {
    // The old extents must be saved before they are overwritten, because messages can ask for them
    // after a resize. A second call with the same size makes old and new equal.
    m_previousUiHalfHeight = m_uiHalfHeight;
    m_previousUiHalfWidth = m_uiHalfWidth;
    m_uiHalfWidth = (height != 0.0f ? width / height : 1.0f) * kUiHalfHeight;
    m_uiHalfHeight = kUiHalfHeight;
    m_uiProjection = Matrix4::Ortho(-m_uiHalfWidth, m_uiHalfWidth, -kUiHalfHeight, kUiHalfHeight, nearPlane, farPlane);
}

// Before Init only the size is stored, as there are no targets to resize yet. Afterwards the
// viewport, the deferred targets and both projections change together, so they agree on the size.
void Graphics::Resize(int width, int height) {
    // A window has at least one pixel; a zero size would leave no target.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    if (!m_initialised) return;
    glViewport(0, 0, m_width, m_height);
    m_deferred.Resize(m_width, m_height);
    SetPerspective(static_cast<float>(m_width), static_cast<float>(m_height), kFieldOfView, kNear, kFar);
    SetUIProjection(static_cast<float>(m_width), static_cast<float>(m_height), -1.0f, 1.0f);
}

// The centre must be in eye space with w = 1. With a far plane of (0, 0, -1, -100), a centre at z
// = -105 is 5 beyond it: a radius of 3 is outside, a radius of 8 is not. A sphere close to a
// corner of the volume can miss it and still get false, which costs a needless draw but loses no
// light.
bool Graphics::IsSphereOutside(const Vector4& centre, float radius) const {
    for (const Vector4& plane : m_frustum) {
        if (plane.Dot(centre) > radius) return true;
    }
    return false;
}

// Fills in the matrices that belong to the kind of light and leaves the rest as passed in: a
// shadow-casting point light changes neither, and a light without shadows changes only the view.
// In each view built from rows the light looks down its own -z axis, because the third row is -d.
void Graphics::LightMatrices(const LightData& light, const Vector3& cameraPosition, float nearPlane,
                             float farPlane, Matrix4& lightProjection, Matrix4& lightView) {
    const Vector3 d = light.direction.Normalized();
    const Vector3 u = d.Perpendicular().Normalized();
    const Vector3& p = light.position;
    if (light.shadowCaster != 0) {
        if (light.type == LightData::Spot) {
            // outerAngle is half the cone in radians and Perspective takes the full angle in
            // degrees: 0.5 becomes about 57.3.
            lightProjection = Matrix4::Perspective(2.0f * light.outerAngle * kDegreesPerRadian, 1.0f, nearPlane,
                                                   farPlane);
            // Compared with the spot view further down, the first two rows have the opposite sign,
            // which turns the picture by half a turn around the light's direction.
            lightView = RowsMatrix(u.Cross(d), -u, -d) * Matrix4::Translation(-p.x, -p.y, -p.z);
        } else if (light.type == LightData::Directional) {
            // A directional light has no place of its own, so a box 6000 units wide follows the
            // camera in x and y while its z stays at 50.
            lightProjection = Matrix4::Ortho(-3000.0f, 3000.0f, -3000.0f, 3000.0f, -2500.0f, 2500.0f);
            lightView = RowsMatrix(u.Cross(-d), u, -d) *
                        Matrix4::Translation(-cameraPosition.x, -cameraPosition.y, -50.0f);
        }
        return;
    }
    switch (light.type) {
        case LightData::Point:
            lightView = Matrix4::Translation(-p.x, -p.y, -p.z);
            break;
        case LightData::Spot:
            lightView = RowsMatrix(u.Cross(-d), u, -d) * Matrix4::Translation(-p.x, -p.y, -p.z);
            break;
        // Directional lights, and any type without a case, are centred on the camera in all three
        // axes.
        default:
            lightView = RowsMatrix(u.Cross(-d), u, -d) *
                        Matrix4::Translation(-cameraPosition.x, -cameraPosition.y, -cameraPosition.z);
            break;
    }
}

// Update starts one pass after another and calls EndPass just once, after the UI, so the timer's
// Begin has to close the pass that is still open. Without a timer both functions do nothing.
void Graphics::BeginPass(int pass) {
    if (m_passTimer != nullptr) m_passTimer->Begin(static_cast<PassTimer::Pass>(pass));
}

void Graphics::EndPass() {
    if (m_passTimer != nullptr) m_passTimer->End();
}

// Runs one frame from the clear to the rest state. Scene data goes to the geometry buffer, lights
// and particles to the light buffer, and Compose brings the result to the window, after which
// objects, debug drawing and UI go on top. Moving a step means checking which target, blend
// function and depth state it inherits.
void Graphics::Update(float dt) {
    // 1. The window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
    // The depth buffer is cleared only while depth writes are on, so every pass that switches them
    // off has to switch them on again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CheckError(__LINE__);

    // 2. The camera of the frame.
    if (m_camera != nullptr) {
        m_camera->BuildViewMatrix();
        m_camera->BuildWorldMatrix();
        m_view = m_camera->m_viewMatrix;
        m_modelView.Top() = m_camera->m_viewMatrix;
        m_cameraToWorld = m_camera->m_worldMatrix;
    } else {
        // Without a camera the scene is drawn from the origin. m_view is not touched, so
        // MsgGetViewMatrix goes on answering with the last camera's view.
        m_modelView.Top() = Matrix4::Identity();
        m_cameraToWorld = Matrix4::Identity();
    }

    // 3. Batches.
    if (m_batchesDirty) {
        // Has to come before the first draw, since the batches hold raw pointers and may name
        // renderables that were destroyed or hidden since the last frame.
        RebuildBatches();
        m_batchesDirty = false;
    }

    // 4-6. Geometry buffer: fragments overwrite. The sky lies on the far
    // plane: drawn after the scene, depth-tested, it shades only the pixels
    // the scene leaves empty, which is all it shows in either order.
    m_deferred.BindGBuffer();
    glBlendFunc(GL_ONE, GL_ZERO);
    CheckError(__LINE__);
    BeginPass(PassTimer::Geometry);
    GeometryPass(dt);
    // MsgReadLevel sets this flag, so it lasts up to the end of the first geometry pass after a
    // level is read.
    m_buildBatchStates = false;
    CheckError(__LINE__);
    BeginPass(PassTimer::Skybox);
    DrawSkybox();
    CheckError(__LINE__);

    // 7. Back to client memory; lights add up.
    m_cache.BindVertexArray(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glBlendFunc(GL_ONE, GL_ONE);
    CheckError(__LINE__);

    // 8-9. Lights and emissive surfaces into the light buffer.
    BeginPass(PassTimer::Lights);
    LightPass();
    CheckError(__LINE__);
    BeginPass(PassTimer::Emissive);
    m_deferred.DrawEmissivePass();
    CheckError(__LINE__);

    // 10-11. Particles and world quads over the lit scene.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BeginPass(PassTimer::Particles);
    ParticlePass();
    CheckError(__LINE__);
    BeginPass(PassTimer::Quads);
    DrawQuads(dt);
    CheckError(__LINE__);

    // 12. Bloom, exposure and fog into the window.
    m_cache.Disable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    BeginPass(PassTimer::Bright);
    m_deferred.BrightPass();
    BeginPass(PassTimer::Blur);
    m_deferred.BlurPass();
    BeginPass(PassTimer::Compose);
    m_deferred.Compose(m_fogColor, FogTerm(m_fogFar, m_fogVolume, m_near), m_fogCap);
    // Restored before the objects are drawn, and needed by the depth clear at the start of the
    // next frame.
    glDepthMask(GL_TRUE);
    m_cache.Enable(GL_DEPTH_TEST);
    CheckError(__LINE__);

    // 13-15. Over the composed scene: the objects' own drawing, the queued
    // debug drawing and the UI.
    BeginPass(PassTimer::Objects);
    DrawObjects();
    DrawTools();
    CheckError(__LINE__);
    BeginPass(PassTimer::Commands);
    RunRenderCommands();
    BeginPass(PassTimer::Ui);
    DrawUiQuads();
    EndPass();
    CheckError(__LINE__);

    // 16. Rest state.
    ResetState();
    CheckError(__LINE__);
}

void Graphics::ResetState() {
    m_cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    // The vertex array goes before the index buffer: the index buffer binding is part of the bound
    // vertex array, and unbinding it first would take the buffer away from that array.
    m_cache.BindVertexArray(0);
    m_cache.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    m_cache.BindTexture2D(GL_TEXTURE0, 0);
}

// Draws the six faces around a copy of the camera placed at the origin. The sky thus turns with
// the view but never gets nearer, and the real camera keeps its position.
void Graphics::DrawSkybox() {
    if (m_skybox[0] == nullptr || m_skyboxProgram == nullptr) return;
    Camera local;
    if (m_camera != nullptr) {
        local.CopyFrom(*m_camera);
        local.m_position = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        local.BuildViewMatrix();
    } else {
        local.m_viewMatrix = Matrix4::Identity();
    }

    const ShaderProgram& program = *m_skyboxProgram;
    program.Use();
    // With no vertex array and no buffer bound, the pointers below are read as addresses in client
    // memory. With a buffer still bound they would be taken as offsets into it.
    m_cache.BindVertexArray(0);
    m_cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kSkyboxTexcoords);
    program.SetMatrix4(Uniform::ModelViewProjection, m_projection * local.m_viewMatrix);
    program.SetInt(Uniform::Texture, 0);
    // Only the emissive target changes: the others hold the zeros the
    // geometry buffer was cleared to, which is what the sky leaves there.
    m_deferred.DrawToEmissiveOnly();
    // The texture coordinates stay set for all faces; only the corners and the texture change. A
    // fan over four corners makes the triangles 0-1-2 and 0-2-3.
    for (int face = 0; face < 6; ++face) {
        m_cache.BindTexture2D(GL_TEXTURE0, m_skybox[face]->m_texture);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, kSkyboxFaces[face]);
        drawvariants::Note();
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    m_deferred.DrawToAllGBufferTargets();
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glUseProgram(0);
}

// Fills the geometry buffer from batch 0 and from batch 2 onwards. Batch 1 holds the quads, which
// DrawQuads draws later over the lit scene.
void Graphics::GeometryPass(float dt) {
    if (m_levelLoading) return;
    // Terrain. Near, far and the fog distance are the same for every draw of
    // the pass, so they are set here for the programs' fog depth.
    if (const ShaderProgram* terrain = FindProgram("stencil_pass")) {
        // The program has to be in use before its uniforms are set, and it stays in use for the
        // Draw calls below.
        terrain->Use();
        terrain->SetFloat(Uniform::Near, m_near);
        terrain->SetFloat(Uniform::Far, m_far);
        terrain->SetFloat(Uniform::FogFar, m_fogFar);
        if (!m_batches.empty()) {
            for (Renderable* renderable : m_batches[0]) renderable->Draw(dt);
        }
    }
    // Meshes: one batch per cached mesh from batch 2 on, each drawn with the
    // texture maps of its first renderable.
    if (const ShaderProgram* meshes = FindProgram("new_light")) {
        meshes->Use();
        meshes->SetFloat(Uniform::Near, m_near);
        meshes->SetFloat(Uniform::Far, m_far);
        meshes->SetFloat(Uniform::FogFar, m_fogFar);
        // These are texture unit numbers. DrawMeshBatch has to bind the emissive, normal, diffuse
        // and specular maps to units 0 to 3 in this order.
        meshes->SetInt(Uniform::Emissive, 0);
        meshes->SetInt(Uniform::NormalMap, 1);
        meshes->SetInt(Uniform::Diffuse, 2);
        meshes->SetInt(Uniform::Specular, 3);
        for (std::size_t batch = 2; batch < m_batches.size(); ++batch) DrawMeshBatch(m_batches[batch], *meshes, dt);
    }
    glUseProgram(0);
}

// Adds up the lights that are active and touch the view volume. It relies on Update having set
// additive blending and put the camera's view on top of m_modelView.
void Graphics::LightPass() {
    m_deferred.BindLightBuffer(true);
    // Each light adds itself once per pixel it covers: no depth test and no
    // depth writes (the depth is the scene's, read by the passes after). The
    // volume's triangles face inwards, so with back faces culled its far side
    // is drawn, and a camera inside the volume still gets the light.
    m_cache.Disable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    m_cache.CullFace(GL_BACK);

    const Vector3 cameraPosition =
        m_camera != nullptr ? m_camera->m_position.Xyz() : Vector3(0.0f, 0.0f, 0.0f);
    const ShaderProgram* lightProgram = FindProgram("deferred_pass2");
    for (std::size_t k = 0; k < m_lights.size() && lightProgram != nullptr; ++k) {
        const auto* light = dynamic_cast<const LightSource*>(m_lights[k]);
        if (light == nullptr) continue;
        const LightData data = light->ReadLightData();
        // A directional light reaches everywhere, so it has no sphere to test. For the others the
        // position is moved into eye space, where the planes of SetPerspective lie.
        if (data.type != LightData::Directional) {
            const Vector4 centre = m_modelView.Top() * Vector4(data.position, 1.0f);
            if (IsSphereOutside(centre, data.radius)) continue;
        }
        if (!data.active) continue;

        // Paired with the Pop at the end of the loop body. Every continue stands before this line;
        // one added after it would leave the stack a level too deep.
        m_lightView.Push();
        // Nothing is drawn into the shadow maps, so none is bound or cleared
        // here: that would be a full shadow-map clear per light and frame for
        // a target no pass reads. The matrices are set up all the same.
        LightMatrices(data, cameraPosition, m_near, m_far, m_lightProjection, m_lightView.Top());
        // A timer with a reach program turns on measuring: the light is drawn a second time to
        // count the samples it reaches beside those it shaded. Otherwise query 0 is passed and the
        // light is drawn once.
        const ShaderProgram* reach = m_passTimer != nullptr ? m_passTimer->ReachProgram() : nullptr;
        m_deferred.SetShadeQuery(reach != nullptr ? m_passTimer->FragmentQuery() : 0);
        m_deferred.DrawLight(m_lightProjection, m_lightView.Top(), data, m_modelView.Top(), m_cameraToWorld,
                             m_projection, m_near, m_far);
        m_deferred.SetShadeQuery(0);
        if (reach != nullptr) {
            GLuint shaded = 0;
            // Waits until the GPU has finished the draw, which is slow and therefore done only
            // while measuring. The result has to be fetched here because the same query object is
            // started again on the next line.
            glGetQueryObjectuiv(m_passTimer->FragmentQuery(), GL_QUERY_RESULT, &shaded);
            glBeginQuery(GL_SAMPLES_PASSED, m_passTimer->FragmentQuery());
            m_deferred.DrawLightReach(*reach, m_lightProjection, m_lightView.Top(), data, m_modelView.Top(),
                                      m_cameraToWorld, m_projection, m_near, m_far);
            glEndQuery(GL_SAMPLES_PASSED);
            GLuint reached = 0;
            glGetQueryObjectuiv(m_passTimer->FragmentQuery(), GL_QUERY_RESULT, &reached);
            m_passTimer->AddFragments(data.type, shaded, reached);
        }
        m_lightView.Pop();
        // Reached only by lights that were drawn; culled and inactive ones keep their w. The write
        // goes through m_lights because the cast pointer is const.
        m_lights[k]->m_position.w = 0.0f;
    }

    // The particles and quads that follow are tested against the scene's depth, so both settings
    // must be back on.
    glDepthMask(GL_TRUE);
    m_cache.Enable(GL_DEPTH_TEST);
}

// Binds no framebuffer, so the light buffer must still be bound when this runs. The depth test and
// alpha blending likewise come from the caller.
void Graphics::ParticlePass() {
    // The particle systems (kept with the renderables) are drawn here with
    // the "particle" program, into the light buffer and depth-tested against
    // the scene.
    const ShaderProgram* program = FindProgram("particle");
    if (program == nullptr) return;
    program->Use();
    program->SetMatrix4(Uniform::ModelView, m_modelView.Top());
    program->SetMatrix4(Uniform::Projection, m_projection);
    program->SetFloat(Uniform::Near, m_near);
    program->SetFloat(Uniform::Far, m_far);
    // The Diffuse sampler reads unit 0, so the textures bound by the particle systems have to go
    // to that unit.
    m_cache.ActiveTexture(GL_TEXTURE0);
    program->SetInt(Uniform::Diffuse, 0);
    DrawParticleSystems();
    glUseProgram(0);
}

void Graphics::DrawQuads(float dt) {
    // Before the first rebuild there are no batches at all.
    if (m_batches.size() < 2) return;
    for (Renderable* renderable : m_batches[1]) {
        // Visibility is read on each frame and not when the batches are built, so showing or
        // hiding an owner through its flag needs no rebuild.
        if (renderable->m_owner != nullptr && renderable->m_owner->HasFlag(ObjectFlags::Visible)) {
            renderable->Draw(dt);
        }
    }
}

// Closes the gaps that killed objects left, keeping the order. {A, null, B, null, C} becomes {A,
// B, C}, and the slots of B and C change from 2 and 4 to 1 and 2. Writing in place works because
// kept never runs ahead of the entry being read. It must not run while something walks m_objects
// by index.
void Graphics::CompactObjects() {
    if (m_freedObjectSlots == 0) return;
    std::size_t kept = 0;
    for (Object* object : m_objects) {
        if (object == nullptr) continue;
        m_objectSlots[object] = kept;
        m_objects[kept++] = object;
    }
    m_objects.resize(kept);
    m_freedObjectSlots = 0;
}

void Graphics::DrawObjects() {
    // Done before the loop starts, so that indexes stay fixed while objects draw; an object killed
    // meanwhile just turns into a null entry.
    CompactObjects();
    // By index: an object's drawing may announce new objects or kill others.
    for (std::size_t k = 0; k < m_objects.size(); ++k) {
        Object* object = m_objects[k];
        if (object == nullptr) continue;
        if (!object->HasFlag(ObjectFlags::Visible) || object->HasFlag(ObjectFlags::Culled)) continue;
        object->Draw(*this);
        if (m_debugDraw) object->DebugDraw(*this);
        CheckError(__LINE__);
        if (m_editor) object->EditorDraw(*this);
    }
}

void Graphics::DrawTools() {
    if (m_toolDrawHook == nullptr) return;
    for (Tool* tool : m_toolDraws) m_toolDrawHook(*tool, *this);
}

// Draws in ascending m_depth, so a quad with a higher value comes later. The sort is not stable,
// so quads of equal depth have no promised order. The linked list itself is left as it is.
void Graphics::DrawUiQuads() {
    if (m_uiQuads == nullptr) return;
    for (UIQuad* quad = m_uiQuads; quad != nullptr; quad = quad->m_next) m_uiScratch.push_back(quad);
    std::sort(m_uiScratch.begin(), m_uiScratch.end(),
              [](const UIQuad* a, const UIQuad* b) { return a->m_depth < b->m_depth; });
    for (const UIQuad* quad : m_uiScratch) quad->Draw(m_uiProjection, m_cache);
    // Clearing keeps the vector's memory, so later frames need not allocate again.
    m_uiScratch.clear();
}

void Graphics::DrawLine(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float width,
                        float r, float g, float b, float a) {
    const float points[6] = {fromX, fromY, fromZ, toX, toY, toZ};
    DrawPrimitive(GL_LINES, points, 2, width, Vector4(r, g, b, a));
}

// Sorts the drawn renderables anew: geometry in batch 0, quads in batch 1, meshes from 2 on.
// Hidden ones are left out because they are in the other list. A disabled owner drops its geometry
// here but not its quads.
void Graphics::RebuildBatches() {
    m_batches.clear();
    // The first two batches exist even when empty, so the mesh batches start at index 2 in any
    // case.
    m_batches.resize(2);
    for (const RenderablePtr& renderable : m_drawn) {
        const int32_t type = renderable->GetType();
        Model* owner = renderable->m_owner;
        if (type == RenderableType::None || owner == nullptr || owner->IsDead()) continue;
        if (type == RenderableType::Geometry && !owner->m_disabled) m_batches[0].push_back(renderable.get());
        if (type == RenderableType::Quad) m_batches[1].push_back(renderable.get());
    }
    RebuildMeshBatches();
}

// While a level loads the request is dropped, because MsgReadLevel rebuilds everything at its end
// anyway.
void Graphics::MarkDirty() {
    if (!m_levelLoading) m_batchesDirty = true;
}

// Needs the OpenGL context to be current still, as it deletes the names on the GPU before it drops
// the records. The object and light lists hold foreign pointers, so clearing them destroys no
// object.
void Graphics::Shutdown() {
    ReleaseRenderableResources();
    if (m_circleBuffer != 0) glDeleteBuffers(1, &m_circleBuffer);
    m_circleBuffer = 0;
    // OpenGL may give a deleted name out again. A cache that still thought the old one was bound
    // would then skip a bind that is needed.
    m_cache.Forget();
    for (auto& [path, object] : m_shaderObjects) {
        // A shader still attached to a program is only marked here; OpenGL frees it when that
        // program is deleted below.
        glDeleteShader(object.shader);
        CheckError(__LINE__);
    }
    m_shaderObjects.clear();
    for (auto& [name, program] : m_programs) {
        glDeleteProgram(program.program);
        CheckError(__LINE__);
    }
    m_programs.clear();
    // This pointer and those given to SetPrograms went into the map that was just cleared.
    m_skyboxProgram = nullptr;
    m_deferred.SetPrograms(nullptr, nullptr, nullptr, nullptr, nullptr);
    for (auto& [path, texture] : m_textures) {
        texture->Release();
        m_pool.Destroy(texture);
        CheckError(__LINE__);
    }
    m_textures.clear();
    m_refusedTextures.clear();
    // The faces point at textures destroyed above. The null entries make DrawSkybox return at
    // once.
    m_skybox.fill(nullptr);
    while (m_uiQuads != nullptr) DestroyUiQuad(m_uiQuads);
    m_deferred.Release();
    m_drawn.clear();
    m_hidden.clear();
    m_batches.clear();
    m_objects.clear();
    m_objectSlots.clear();
    m_freedObjectSlots = 0;
    m_lights.clear();
    if (m_mutex != nullptr) SDL_DestroyMutex(m_mutex);
    m_mutex = nullptr;
    m_camera = nullptr;
    // From here on Resize only stores the size and MsgGetTexture gives no answer, until Init runs
    // again.
    m_initialised = false;
}

// The new renderable goes back to the sender in the message. For an unknown kind that field keeps
// what the sender put there.
void Graphics::CreateRenderable(Message& message) {
    auto& m = As<MsgCreateRenderable>(message);
    switch (m.kind) {
        case RenderableType::Mesh:
            m.renderable = AddRenderable<MeshRenderable>(Engine(), *this, m.owner);
            break;
        case RenderableType::Quad:
            m.renderable = AddRenderable<QuadRenderable>(Engine(), *this, m.owner);
            break;
        case RenderableType::Geometry:
            m.renderable = AddRenderable<GeometryRenderable>(Engine(), *this, m.owner, kSmoothingThreshold);
            break;
        default:
            // No such kind: nothing is built, and the batches are rebuilt all the same.
            MarkDirty();
            break;
    }
}

// Looks in both lists, since a hidden renderable can be destroyed too, and ignores an unknown
// pointer. m_batches may still hold the raw pointer afterwards, so the caller has to mark the
// batches dirty.
void Graphics::DestroyRenderable(Renderable* renderable) {
    auto holds = [renderable](const RenderablePtr& r) { return r.get() == renderable; };
    for (auto* list : {&m_drawn, &m_hidden}) {
        auto found = std::find_if(list->begin(), list->end(), holds);
        if (found != list->end()) {
            list->erase(found);
            return;
        }
    }
}

// Splicing moves the list node itself, so the renderable keeps its address and pointers to it stay
// good. It lands at the end: one that is hidden and shown again comes after the others in its
// batch. One that is not in the first list is left alone.
void Graphics::MoveRenderable(RenderableList& from, RenderableList& to, Renderable* renderable) {
    auto found =
        std::find_if(from.begin(), from.end(), [renderable](const RenderablePtr& r) { return r.get() == renderable; });
    if (found == from.end()) return;
    to.splice(to.end(), from, found);
}

// Puts the new quad at the head of a doubly linked list. The list owns it until DestroyUiQuad or
// Shutdown.
UIQuad* Graphics::CreateUiQuad() {
    UIQuad* quad = m_pool.Construct<UIQuad>();
    quad->m_next = m_uiQuads;
    if (m_uiQuads != nullptr) m_uiQuads->m_previous = quad;
    m_uiQuads = quad;
    quad->m_program = FindProgram("ui");
    // The quad gets pointers to the size and not the values, so it follows a resize without being
    // told.
    quad->m_viewportWidth = &m_width;
    quad->m_viewportHeight = &m_height;
    return quad;
}

// Links the neighbours to each other before the quad goes back to the pool, and moves the head on
// when the quad was first. The loops that empty the list depend on that step to come to an end.
// Null is accepted.
void Graphics::DestroyUiQuad(UIQuad* quad) {
    if (quad == nullptr) return;
    if (quad->m_previous != nullptr) quad->m_previous->m_next = quad->m_next;
    if (quad->m_next != nullptr) quad->m_next->m_previous = quad->m_previous;
    if (m_uiQuads == quad) {
        m_uiQuads = quad->m_next;
        if (m_uiQuads != nullptr) m_uiQuads->m_previous = nullptr;
    }
    m_pool.Destroy(quad);
}

// Turns a pixel into a world-space direction from the camera and writes it over the pixel in the
// message. In a window of 800 by 600 the pixel (400, 300) becomes (0, 0), which leads to the
// camera's forward direction, and (0, 0) becomes (-1, 1), because pixels count downwards and
// OpenGL counts upwards.
void Graphics::AnswerScreenToWorld(Message& message) const {
    auto& m = As<MsgScreenToWorld>(message);
    const Vector4 ndc(2.0f * m.x / static_cast<float>(m_width) - 1.0f,
                      1.0f - 2.0f * m.y / static_cast<float>(m_height), 1.0f, 1.0f);
    // There is no division by w: for a point on the far plane it is positive and scales x, y and z
    // alike, so normalising removes it.
    const Vector4 eye = DeferredShader::InverseProjection(m_projection) * ndc;
    Matrix4 rotation;
    if (m_camera != nullptr) {
        const Vector4& f = m_camera->m_forward;
        const Vector4& u = m_camera->m_up;
        const Vector4 back(-f.x, -f.y, -f.z, 0.0f);
        // Up crossed with back gives the camera's right. These columns turn eye directions into
        // world directions; the camera's position is left out because a direction has none.
        const Vector4 side = u.Cross(back);
        rotation.SetColumn(0, Vector4(side.x, side.y, side.z, 0.0f));
        rotation.SetColumn(1, Vector4(u.x, u.y, u.z, 0.0f));
        rotation.SetColumn(2, back);
        rotation.SetColumn(3, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    const Vector3 ray = (rotation * eye).Xyz().Normalized();
    m.x = ray.x;
    m.y = ray.y;
    m.z = ray.z;
    m.w = 0.0f;
}

// Answers are written into the message, so a case that finds nothing to say, such as a camera
// query without a camera, leaves the sender's values in place. Messages without a case go on to
// HandleRenderableMessage.
void Graphics::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGetCameraPosition: {
            auto& m = As<MsgGetCameraPosition>(message);
            if (m_camera != nullptr) {
                m.x = m_camera->m_position.x;
                m.y = m_camera->m_position.y;
                m.z = m_camera->m_position.z;
            }
            break;
        }
        case MsgGetCameraAngle:
            if (m_camera != nullptr) {
                const Vector4& f = m_camera->m_forward;
                const Vector4& u = m_camera->m_up;
                // This is the x part of forward crossed with up, so the angle lies between the
                // camera's right and the world's x axis. Forward (0, 1, 0) and up (0, 0, 1) give 1
                // and thus 0 degrees. The result runs from 0 to 180 and does not tell the two
                // turning directions apart. The clamp matters because rounding can pass 1, where
                // acos gives NaN.
                const float cosine = std::clamp(f.y * u.z - f.z * u.y, -1.0f, 1.0f);
                As<MsgGetCameraAngle>(message).value = std::acos(cosine) * kDegreesPerRadian;
            }
            break;
        case MsgGetCamera:
            As<MsgGetCamera>(message).camera = m_camera;
            break;
        case MsgSetRenderCamera:
            m_camera = As<MsgSetRenderCamera>(message).camera;
            break;
        case MsgGetNearPlane:
            As<MsgGetNearPlane>(message).value = m_near;
            break;
        case MsgGetFarPlane:
            As<MsgGetFarPlane>(message).value = m_far;
            break;
        case MsgGetProjectionMatrix:
            // The sender gets a pointer into this object and not a copy, so the values change with
            // the next SetPerspective. The view matrix below works the same way.
            As<MsgGetProjectionMatrix>(message).matrix = &m_projection.m;
            break;
        case MsgGetViewMatrix:
            As<MsgGetViewMatrix>(message).matrix = &m_view.m;
            break;
        case MsgScreenToWorld:
            AnswerScreenToWorld(message);
            break;
        case MsgScreenToUi: {
            auto& m = As<MsgScreenToUi>(message);
            const float w = static_cast<float>(m_width);
            const float h = static_cast<float>(m_height);
            // Moves the origin to the middle of the window and scales its height to 600 units,
            // with y pointing up. At 1280 by 720 the top right corner (1280, 0) becomes about
            // (533.3, 300).
            m.x = (m.x - static_cast<float>(m_width / 2)) / w * 600.0f * (w / h);
            m.y = (m.y - static_cast<float>(m_height / 2)) / -h * 600.0f;
            break;
        }
        case MsgGetUiHalfWidth:
            As<MsgGetUiHalfWidth>(message).value = m_uiHalfWidth;
            break;
        case MsgGetUiHalfHeight:
            As<MsgGetUiHalfHeight>(message).value = m_uiHalfHeight;
            break;
        case MsgGetPreviousUiHalfHeight:
            As<MsgGetPreviousUiHalfHeight>(message).value = m_previousUiHalfHeight;
            break;
        case MsgGetPreviousUiHalfWidth:
            As<MsgGetPreviousUiHalfWidth>(message).value = m_previousUiHalfWidth;
            break;
        case MsgSetResolution: {
            auto& m = As<MsgSetResolution>(message);
            Resize(m.width, m.height);
            break;
        }
        case MsgSetDebugDraw:
            m_debugDraw = As<MsgSetDebugDraw>(message).on != 0;
            break;
        case MsgSetEditorMode:
            m_editor = As<MsgSetEditorMode>(message).on != 0;
            break;
        case MsgSetPaused:
            m_paused = As<MsgSetPaused>(message).on != 0;
            break;
        case MsgSetFogColor: {
            auto& m = As<MsgSetFogColor>(message);
            m_fogColor = Vector3(m.r, m.g, m.b);
            break;
        }
        case MsgSetFogFar:
            m_fogFar = As<MsgSetFogFar>(message).value;
            break;
        case MsgSetFogVolume:
            m_fogVolume = As<MsgSetFogVolume>(message).value;
            break;
        case MsgSetFogCap:
            m_fogCap = As<MsgSetFogCap>(message).value;
            break;
        case MsgObjectCreated: {
            Object* object = As<MsgObjectCreated>(message).object;
            if (object == nullptr) break;
            if (object->m_type == ObjectType::Light) m_lights.push_back(object);
            // The slot is the index the object is about to get. An object announced twice fails
            // the emplace and is not listed again.
            if (m_objectSlots.emplace(object, m_objects.size()).second) m_objects.push_back(object);
            break;
        }
        case MsgObjectKilled: {
            Object* object = As<MsgObjectKilled>(message).object;
            if (object == nullptr) break;
            // The type is read from the object, so the message has to arrive while the object
            // still exists.
            if (object->m_type == ObjectType::Light) EraseFirst(m_lights, object);
            auto slot = m_objectSlots.find(object);
            if (slot != m_objectSlots.end()) {
                // The entry is emptied and not erased, because DrawObjects may be walking the list
                // and the other slots must stay right. CompactObjects closes the gap before the
                // next drawing.
                m_objects[slot->second] = nullptr;
                m_objectSlots.erase(slot);
                ++m_freedObjectSlots;
            }
            break;
        }
        case MsgClearLevel:
            // Stops the geometry pass and the dirty marks until the next level has been read.
            m_levelLoading = true;
            break;
        case MsgReadLevel:
            // Rebuilds at once, which takes in the renderables whose dirty marks were dropped
            // during loading; the flag can therefore be cleared.
            RebuildBatches();
            m_batchesDirty = false;
            m_levelLoading = false;
            m_buildBatchStates = true;
            break;
        case MsgGetTexture: {
            // Textures live on the GPU: before the context exists there are none to give.
            if (!m_initialised) break;
            auto& m = As<MsgGetTexture>(message);
            m.texture = GetArtTexture(m.path);
            break;
        }
        case MsgCreateRenderable:
            CreateRenderable(message);
            break;
        case MsgDestroyRenderable:
            MarkDirty();
            if (As<MsgDestroyRenderable>(message).renderable != nullptr) {
                DestroyRenderable(As<MsgDestroyRenderable>(message).renderable);
            }
            break;
        case MsgHideRenderable:
            MoveRenderable(m_drawn, m_hidden, As<MsgHideRenderable>(message).renderable);
            MarkDirty();
            break;
        case MsgShowRenderable:
            MoveRenderable(m_hidden, m_drawn, As<MsgShowRenderable>(message).renderable);
            MarkDirty();
            break;
        case MsgRebuildBatches:
            // Sets the flag directly, so unlike MarkDirty this request also counts while a level
            // is loading.
            m_batchesDirty = true;
            break;
        case MsgCreateUiQuad:
            As<MsgCreateUiQuad>(message).quad = CreateUiQuad();
            break;
        case MsgDestroyUiQuad:
            DestroyUiQuad(As<MsgDestroyUiQuad>(message).quad);
            break;
        default:
            HandleRenderableMessage(message);
            break;
    }
}
