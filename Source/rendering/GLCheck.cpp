/*
 * Takes one pending OpenGL error and, if there is one, formats it with the caller's line and
 * source name and hands it to FatalError.
 */
#include "rendering/GLCheck.h"

#include <GL/glew.h>

#include <cstdio>

#include "platform/Fatal.h"

void CheckGLError(int line, const char* source) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char message[256];
    std::snprintf(message, sizeof message, "OpenGL error code 0x%x at line %i of %s. Game will now terminate.",
                  static_cast<unsigned>(error), line, source);
    FatalError(message, "OpengGL error");
}
