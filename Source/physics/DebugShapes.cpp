#include "physics/DebugShapes.h"

#include "rendering/Graphics.h"

// Shapes draw while the renderer walks its objects, so they use its debug
// primitives directly.
namespace DebugShapes {

void Line(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour) {
    graphics.DrawLine(from.x, from.y, from.z, to.x, to.y, to.z, width, colour.x, colour.y, colour.z, colour.w);
}

void Arrow(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour) {
    graphics.DrawArrow(from.x, from.y, from.z, to.x, to.y, to.z, width, colour.x, colour.y, colour.z, colour.w);
}

void Circle(Graphics& graphics, const Vector3& centre, float radiusX, float radiusY, float width,
            const Vector4& colour) {
    graphics.DrawCircle(centre.x, centre.y, centre.z, width, radiusX, radiusY, colour.x, colour.y, colour.z,
                        colour.w);
}

void Box(Graphics& graphics, float halfWidth, float halfHeight, float degrees, const Vector3& centre,
         const Vector4& colour, float width) {
    graphics.DrawBox(halfWidth, halfHeight, degrees, centre.x, centre.y, centre.z, colour.x, colour.y, colour.z,
                     colour.w, width);
}

}  // namespace DebugShapes
