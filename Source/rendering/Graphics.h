#pragma once

#include <memory>
#include <vector>

#include "engine/System.h"
#include "rendering/Renderable.h"

class Object;

// The renderer: draws the whole frame once per update.
class Graphics : public System {
public:
    explicit Graphics(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The renderables it holds for models, drawn and hidden, and the objects
    // announced to it, lights apart as well.
    const std::vector<std::unique_ptr<Renderable>>& DrawnRenderables() const { return m_drawn; }
    const std::vector<std::unique_ptr<Renderable>>& HiddenRenderables() const { return m_hidden; }
    const std::vector<Object*>& RegisteredObjects() const { return m_objects; }
    const std::vector<Object*>& Lights() const { return m_lights; }

private:
    void CreateRenderable(Message& message);
    void DestroyRenderable(Renderable* renderable);
    static void MoveRenderable(std::vector<std::unique_ptr<Renderable>>& from,
                               std::vector<std::unique_ptr<Renderable>>& to, Renderable* renderable);

    std::vector<std::unique_ptr<Renderable>> m_drawn;
    std::vector<std::unique_ptr<Renderable>> m_hidden;
    std::vector<Object*> m_objects;
    std::vector<Object*> m_lights;
    int m_width = 1170;
    int m_height = 760;
};
