#pragma once

#include <GL/glew.h>

// One compiled shader stage, cached under its source file's path so that a
// file used by several programs is compiled once.
struct ShaderObject {
    GLuint shader = 0;
};
