#include "rendering/Graphics.h"

#include <GL/glew.h>

#include <cstdio>

#include "platform/Fatal.h"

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

void Graphics::Shutdown() {}

void Graphics::HandleMessage(Message& message) {
    if (message.id == MsgSetResolution) {
        auto& m = As<MsgSetResolution>(message);
        m_width = m.width;
        m_height = m.height;
        glViewport(0, 0, m_width, m_height);
    }
}
