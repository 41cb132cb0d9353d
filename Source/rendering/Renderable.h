#pragma once

#include <cstdint>

class GameEngine;
class Graphics;
class Model;

// The kinds Graphics builds on MsgCreateRenderable.
struct RenderableType {
    enum : int32_t { None = 0, Mesh = 1, Quad = 2, Geometry = 3 };
};

// What Graphics draws for one Model. The model owns at most one, asks for it
// by message and gives it back by message; the renderable reads its owner's
// transform, size, colour and flags when it draws.
class Renderable {
public:
    Renderable(GameEngine& engine, Graphics& graphics, Model* owner, int32_t type)
        : m_owner(owner), m_engine(&engine), m_type(type), m_graphics(&graphics) {}
    virtual ~Renderable() = default;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    virtual int32_t GetType() const { return m_type; }
    virtual void Draw(float) {}
    virtual void DrawShadow() {}
    virtual bool IsCulled() { return false; }

    Model* m_owner;
    float m_alpha = 1.0f;
    GameEngine* m_engine;
    int32_t m_type;
    Graphics* m_graphics;
};
