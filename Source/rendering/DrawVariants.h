#pragma once

#include <cstdint>

// Counts the distinct draw states the renderer draws with: the program, the
// target, the blend, depth, stencil, cull and colour-mask settings and the
// format and filter of the textures on the first units. A software driver
// builds its shader code for each such state at the first draw with it, so a
// state first seen in the middle of a level is a stall there. Counting reads
// the state back from OpenGL at every draw, so it is off unless a test or a
// benchmark turns it on.
namespace drawvariants {

void SetCounting(bool on);
// Called right before every draw call.
void Note();
// The states seen since counting was turned on.
uint64_t Count();

}  // namespace drawvariants
