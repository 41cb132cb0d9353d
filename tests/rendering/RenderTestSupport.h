#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Vector3.h"
#include "rendering/Renderable.h"

class GameEngine;
class Graphics;
class Light;
class Model;

namespace rendertest {

// What a replaced fatal path was called with; thrown so the failing call
// unwinds instead of ending the test program.
struct FatalCall : std::runtime_error {
    FatalCall(const std::string& text, const std::string& boxCaption)
        : std::runtime_error(boxCaption + ": " + text), message(text), caption(boxCaption) {}
    std::string message;
    std::string caption;
};

// Replaces the fatal path with one that throws FatalCall for its lifetime.
class ThrowingFatal {
public:
    ThrowingFatal();
    ~ThrowingFatal();
};

struct Rgba {
    int r, g, b, a;
};

// A small window with a compatibility OpenGL context on Mesa's software
// renderer, current while it lives.
class GLWindow {
public:
    GLWindow(int width, int height);
    ~GLWindow();
    bool Ok() const { return m_context != nullptr; }
    // The back buffer's pixel at (x, y), y counted from the top row.
    Rgba Pixel(int x, int y) const;
    // The back buffer as rows of RGBA bytes, top row first.
    std::vector<uint8_t> Image() const;
    // Writes the back buffer as a PNG (to a temporary name, then renamed).
    bool SavePng(const std::string& path) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    void* m_window = nullptr;
    void* m_context = nullptr;
};

// A flat quad of terrain drawn into the geometry buffer with the terrain
// program and the default (white) textures; stands in for the renderables
// while tests need a surface to light.
class TestSurface : public Renderable {
public:
    // Corners counter-clockwise seen from the side the normal points to.
    TestSurface(GameEngine& engine, Graphics& graphics, Model* owner, const Vector3 corners[4], const Vector3& normal);
    void Draw(float dt) override;

private:
    float m_vertices[4][18];
};

// An engine whose Graphics runs on a GLWindow, with the object manager
// started so lights can be made by type id; fatal errors throw.
class RenderRig {
public:
    RenderRig(int width, int height);
    ~RenderRig();

    GameEngine& Engine() { return *m_engine; }
    Graphics& Gfx();
    GLWindow& Window() { return *m_window; }

    // A wall facing +z at depth z, wider than the view.
    TestSurface* AddWall(float z, float halfSize = 2000.0f);
    TestSurface* AddSurface(const Vector3 corners[4], const Vector3& normal);
    Light* AddLight(int type);
    // Kills every light made here and reaps it.
    void RemoveLights();
    // Clears the level-loading state so the geometry pass draws.
    void FinishLoading();
    void Frame();
    // The light-accumulation texture's pixel, as floats, y from the top.
    std::vector<float> LightBufferPixel(int x, int y);

private:
    std::unique_ptr<ThrowingFatal> m_fatal;
    std::unique_ptr<GLWindow> m_window;
    std::unique_ptr<GameEngine> m_engine;
    std::unique_ptr<Model> m_owner;
    std::vector<Light*> m_lights;
};

}  // namespace rendertest
