#pragma once

// Asks OpenGL for a pending error; one ends the program through the fatal
// path: "OpenGL error code 0x%x at line %i of %s. Game will now terminate.",
// caption "OpengGL error" (sic: the caption the players have always seen).
void CheckGLError(int line, const char* source);
