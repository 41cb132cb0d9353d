/*
 * Reads one pending OpenGL error and, if there is one, formats its hexadecimal code into a bounded
 * buffer that cuts overlong paths.
 */
#include "rendering/GlErrorCheck.h"

#include <GL/glew.h>

#include <cstdio>

#include "platform/Fatal.h"

void CheckGlErrorAt(int line, const char* file) {
    GLenum code = glGetError();
    if (code == GL_NO_ERROR) return;
    char message[256];
    std::snprintf(message, sizeof message, "OpenGL error code 0x%x at line %i of %s. Game will now terminate.",
                  static_cast<unsigned>(code), line, file);
    FatalError(message, "OpengGL error");
}
