#include "rendering/Graphics.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "platform/Fatal.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/MeshRenderable.h"
#include "rendering/QuadRenderable.h"

namespace {

constexpr float kSmoothingThreshold = 0.75f;

void EraseFirst(std::vector<Object*>& list, Object* object) {
    auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) list.erase(found);
}

}  // namespace

Graphics::Graphics(GameEngine& engine) : System(engine) {}

void Graphics::Init() {
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        FatalError("GLEW failed to initialize. Game will now terminate.", "OpenGL error");
    }
    // GLEW may leave an error behind while probing extensions.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!GLEW_VERSION_3_3) {
        FatalError("System does not support OpenGL version 3.3. OpenGL 3.3 is required to run Zepalune.",
                   "OpenGL error");
    }
    glViewport(0, 0, m_width, m_height);
}

void Graphics::Update(float) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Graphics::Shutdown() {
    m_drawn.clear();
    m_hidden.clear();
    m_objects.clear();
    m_lights.clear();
}

void Graphics::CreateRenderable(Message& message) {
    auto& m = As<MsgCreateRenderable>(message);
    std::unique_ptr<Renderable> renderable;
    switch (m.kind) {
        case RenderableType::Mesh:
            renderable = std::make_unique<MeshRenderable>(Engine(), *this, m.owner);
            break;
        case RenderableType::Quad:
            renderable = std::make_unique<QuadRenderable>(Engine(), *this, m.owner);
            break;
        case RenderableType::Geometry:
            renderable = std::make_unique<GeometryRenderable>(Engine(), *this, m.owner, kSmoothingThreshold);
            break;
        default:
            return;
    }
    m.renderable = renderable.get();
    m_drawn.push_back(std::move(renderable));
}

void Graphics::DestroyRenderable(Renderable* renderable) {
    auto holds = [renderable](const std::unique_ptr<Renderable>& r) { return r.get() == renderable; };
    for (auto* list : {&m_drawn, &m_hidden}) {
        auto found = std::find_if(list->begin(), list->end(), holds);
        if (found != list->end()) {
            list->erase(found);
            return;
        }
    }
}

void Graphics::MoveRenderable(std::vector<std::unique_ptr<Renderable>>& from,
                              std::vector<std::unique_ptr<Renderable>>& to, Renderable* renderable) {
    auto found = std::find_if(from.begin(), from.end(),
                              [renderable](const std::unique_ptr<Renderable>& r) { return r.get() == renderable; });
    if (found == from.end()) return;
    to.push_back(std::move(*found));
    from.erase(found);
}

void Graphics::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgSetResolution: {
            auto& m = As<MsgSetResolution>(message);
            m_width = m.width;
            m_height = m.height;
            glViewport(0, 0, m_width, m_height);
            break;
        }
        case MsgCreateRenderable:
            CreateRenderable(message);
            break;
        case MsgDestroyRenderable:
            if (As<MsgDestroyRenderable>(message).renderable != nullptr) {
                DestroyRenderable(As<MsgDestroyRenderable>(message).renderable);
            }
            break;
        case MsgHideRenderable:
            MoveRenderable(m_drawn, m_hidden, As<MsgHideRenderable>(message).renderable);
            break;
        case MsgShowRenderable:
            MoveRenderable(m_hidden, m_drawn, As<MsgShowRenderable>(message).renderable);
            break;
        case MsgObjectCreated: {
            Object* object = As<MsgObjectCreated>(message).object;
            if (object->m_type == ObjectType::Light) m_lights.push_back(object);
            m_objects.push_back(object);
            break;
        }
        case MsgObjectKilled: {
            Object* object = As<MsgObjectKilled>(message).object;
            if (object->m_type == ObjectType::Light) EraseFirst(m_lights, object);
            EraseFirst(m_objects, object);
            break;
        }
        default:
            break;
    }
}
