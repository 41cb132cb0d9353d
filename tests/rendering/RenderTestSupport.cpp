/*
 * Gives the rendering tests a real OpenGL window, an engine drawing into it, and ways to read the
 * result back. RenderRig ties the parts together: it installs the throwing fatal handler, opens
 * the window, then starts the engine, and tears them down in the opposite direction. A test adds
 * surfaces and lights, finishes loading, runs a frame and reads pixels from the back buffer or the
 * light texture. Reads flip rows, because OpenGL counts them from the bottom and callers count
 * from the top.
 */
#include "RenderTestSupport.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "platform/Fatal.h"
#include "rendering/Graphics.h"
#include "rendering/ShaderProgram.h"
#include "rendering/Texture.h"
#include "world/Light.h"

namespace rendertest {

ThrowingFatal::ThrowingFatal() {
    SetFatalHandler([](const char* message, const char* caption) {
        // Null texts become empty strings, because building a std::string from a null pointer is
        // undefined.
        throw FatalCall(message != nullptr ? message : "", caption != nullptr ? caption : "");
    });
}

// The earlier handler is not saved, so lifetimes must not overlap: the first one to end would also
// remove the handler of the other.
ThrowingFatal::~ThrowingFatal() { SetFatalHandler({}); }

// Every failure returns early and leaves m_context null, which is what Ok() reports; callers must
// check it before making GL calls.
GLWindow::GLWindow(int width, int height) : m_width(width), m_height(height) {
    // The final 0 keeps a value already set in the environment. This has to run before the context
    // is created, when the GL driver reads it.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    IMG_Init(IMG_INIT_PNG);
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both. The alpha bits let Pixel and Image read back a stored alpha.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // TestSurface::Draw reads vertices from client memory, which a core profile does not allow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("Zepalune render test", 0, 0, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    m_window = window;
    if (window == nullptr) return;
    m_context = SDL_GL_CreateContext(window);
    if (m_context != nullptr) SDL_GL_MakeCurrent(window, m_context);
}

GLWindow::~GLWindow() {
    if (m_context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Rgba GLWindow::Pixel(int x, int y) const {
    unsigned char pixel[4] = {0, 0, 0, 0};
    // Drawing may have left another framebuffer bound, so the window's own is selected for reading
    // first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a height of 48, y = 0 reads GL row 47, the top one.
    glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::vector<uint8_t> GLWindow::Image() const {
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * m_height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < m_height; ++row) {
        std::memcpy(&topDown[rowBytes * row], &bottomUp[rowBytes * (m_height - 1 - row)], rowBytes);
    }
    return topDown;
}

bool GLWindow::SavePng(const std::string& path) const {
    std::vector<uint8_t> pixels = Image();
    // The surface borrows the pixel memory without copying it, so pixels must outlive the surface.
    // RGBA32 names the byte order in memory, matching what Image returns on either endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), m_width, m_height, 32, m_width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    const std::string temporary = path + ".tmp";
    const bool saved = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) return false;
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

TestSurface::TestSurface(GameEngine& engine, Graphics& graphics, Model* owner, const Vector3 corners[4],
                         const Vector3& normal)
    : Renderable(engine, graphics, owner, RenderableType::Geometry) {
    const float texcoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        // Each vertex is 18 floats: position, normal, texture coordinates, then constants in
        // groups of 3, 3 and 4 that do not depend on the normal. The sizes array in Draw must
        // match this layout.
        const float vertex[18] = {corners[k].x, corners[k].y, corners[k].z, normal.x, normal.y, normal.z,
                                  texcoords[k][0], texcoords[k][1], 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
        std::memcpy(m_vertices[k], vertex, sizeof vertex);
    }
}

void TestSurface::Draw(float) {
    Graphics& graphics = *m_graphics;
    const ShaderProgram* program = graphics.FindProgram("stencil_pass");
    program->Use();
    const Matrix4& modelView = graphics.ModelView().Top();
    program->SetMatrix4(Uniform::ModelViewProjection, graphics.Projection() * modelView);
    program->SetMatrix4(Uniform::ModelView, modelView);
    // The inverse transpose keeps normals perpendicular to the surface even under non-uniform
    // scaling.
    program->SetMatrix3(Uniform::NormalMatrix, modelView.UpperLeft().Inverse().Transposed());
    program->SetFloat(Uniform::XTile, 1.0f);
    program->SetFloat(Uniform::YTile, 1.0f);
    const Uniform samplers[4] = {Uniform::Texture, Uniform::Specular, Uniform::NormalMap, Uniform::Emissive};
    const char* maps[4] = {Graphics::kWhiteTexture, Graphics::kBlackTexture, Graphics::kNormalTexture,
                           Graphics::kBlackTexture};
    for (int k = 0; k < 4; ++k) {
        program->SetInt(samplers[k], k);
        // Bindings go through the state cache so that its record stays in step with GL; a direct
        // call here could make a later cached bind be skipped wrongly.
        graphics.StateCache().BindTexture2D(GL_TEXTURE0 + k, graphics.GetTexture(maps[k])->m_texture);
    }
    graphics.StateCache().BindVertexArray(0);
    // With no array buffer bound, the pointers given below are read as client memory addresses
    // rather than buffer offsets.
    graphics.BindBufferCached(GL_ARRAY_BUFFER, 0);
    const int sizes[6] = {3, 3, 2, 3, 3, 4};
    int offset = 0;
    for (int attribute = 0; attribute < 6; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // The stride is 18 floats * 4 bytes = 72, and the attributes start at floats 0, 3, 6, 8,
        // 11 and 14.
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, 72, &m_vertices[0][offset]);
        offset += sizes[attribute];
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    for (int attribute = 0; attribute < 6; ++attribute) glDisableVertexAttribArray(attribute);
    for (int k = 3; k >= 0; --k) graphics.StateCache().BindTexture2D(GL_TEXTURE0 + k, 0);
}

RenderRig::RenderRig(int width, int height) {
    // Installed first, so that a fatal error in any later setup step throws instead of ending the
    // program.
    m_fatal = std::make_unique<ThrowingFatal>();
    m_window = std::make_unique<GLWindow>(width, height);
    if (!m_window->Ok()) throw std::runtime_error("no OpenGL context for the render tests");
    m_engine = std::make_unique<GameEngine>();
    m_engine->GetObjectManager().Init();
    // Needs the window's context to be current already, hence its place after the window check.
    Gfx().Init();
    Gfx().Resize(width, height);
    m_owner = std::make_unique<Model>(*m_engine);
}

// Lights go while the object manager still runs, and Graphics shuts down while the context still
// exists. The owner model is released before the engine it was built from, and the fatal handler
// stays until last to cover the whole teardown.
RenderRig::~RenderRig() {
    RemoveLights();
    Gfx().Shutdown();
    m_engine->GetObjectManager().Shutdown();
    m_owner.reset();
    m_engine.reset();
    m_window.reset();
    m_fatal.reset();
}

Graphics& RenderRig::Gfx() { return m_engine->GetGraphics(); }

TestSurface* RenderRig::AddSurface(const Vector3 corners[4], const Vector3& normal) {
    return Gfx().AddRenderable<TestSurface>(*m_engine, Gfx(), m_owner.get(), corners, normal);
}

TestSurface* RenderRig::AddWall(float z, float halfSize) {
    // Listed counter-clockwise as seen from +z, the side the normal faces. With the default half
    // size the wall is 4000 units square.
    const Vector3 corners[4] = {Vector3(-halfSize, -halfSize, z), Vector3(halfSize, -halfSize, z),
                                Vector3(halfSize, halfSize, z), Vector3(-halfSize, halfSize, z)};
    return AddSurface(corners, Vector3(0.0f, 0.0f, 1.0f));
}

Light* RenderRig::AddLight(int type) {
    auto create = MakeMessage<MsgCreateObject>();
    // The broadcast is answered through the message itself: the created object comes back in its
    // object field. The cast below relies on the requested type being Light.
    create.type = ObjectType::Light;
    m_engine->Bus().Broadcast(create);
    auto* light = static_cast<Light*>(create.object);
    light->m_lightType = type;
    m_lights.push_back(light);
    return light;
}

void RenderRig::RemoveLights() {
    for (Light* light : m_lights) light->Kill();
    m_lights.clear();
    // Killed lights are reaped by this update, so pointers returned earlier by AddLight must not
    // be used afterwards. It also advances the other managed objects by one step.
    m_engine->GetObjectManager().Update(0.016f);
}

void RenderRig::FinishLoading() {
    auto read = MakeMessage<MsgReadLevel>();
    // Handed straight to Graphics rather than broadcast, so no other listener on the bus reacts to
    // a level read.
    Gfx().HandleMessage(read);
}

void RenderRig::Frame() { Gfx().Update(0.016f); }

std::vector<float> RenderRig::LightBufferPixel(int x, int y) {
    const int width = Gfx().Deferred().Width();
    const int height = Gfx().Deferred().Height();
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, Gfx().Deferred().LightTexture());
    // glGetTexImage returns the whole level, so the buffer must hold the full texture even though
    // one pixel is wanted.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // For a 64 by 48 texture, (2, 0) gives (47 * 64 + 2) * 4 = 12040. Nothing checks the range, so
    // x and y must lie inside the texture.
    const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace rendertest

