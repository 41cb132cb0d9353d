/*
 * Forwards each debug drawing call, and the camera query, to a table of function pointers shared
 * by the whole program. SetPrimitives has to fill that table before the first call; the asserts
 * check this only in builds that keep them.
 */
#include "physics/DebugShapes.h"

#include <cassert>

namespace DebugShapes {

namespace {

Primitives s_primitives;

}  // namespace

// Replaces the whole table, so a pointer left null in the new one also drops the function set
// earlier.
void SetPrimitives(const Primitives& primitives) { s_primitives = primitives; }

void Line(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour) {
    assert(s_primitives.line != nullptr);
    s_primitives.line(graphics, from, to, width, colour);
}

void Arrow(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour) {
    assert(s_primitives.arrow != nullptr);
    s_primitives.arrow(graphics, from, to, width, colour);
}

void Circle(Graphics& graphics, const Vector3& centre, float radiusX, float radiusY, float width,
            const Vector4& colour) {
    assert(s_primitives.circle != nullptr);
    s_primitives.circle(graphics, centre, radiusX, radiusY, width, colour);
}

void Box(Graphics& graphics, float halfWidth, float halfHeight, float degrees, const Vector3& centre,
         const Vector4& colour, float width) {
    assert(s_primitives.box != nullptr);
    s_primitives.box(graphics, halfWidth, halfHeight, degrees, centre, colour, width);
}

// Needs its own entry in the table, even for a caller that draws nothing.
Vector3 CameraPosition(Graphics& graphics) {
    assert(s_primitives.cameraPosition != nullptr);
    return s_primitives.cameraPosition(graphics);
}

}  // namespace DebugShapes
