#pragma once

// Asks OpenGL for a pending error and ends the program with the fatal OpenGL
// box when there is one, naming the line and the source file of the check.
void CheckGlErrorAt(int line, const char* file);

#define CHECK_GL_ERROR() CheckGlErrorAt(__LINE__, __FILE_NAME__)
