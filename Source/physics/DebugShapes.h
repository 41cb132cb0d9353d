#pragma once

#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Graphics;

// Debug outlines of shapes and bodies, drawn over the finished scene whatever
// pass asks for them.
namespace DebugShapes {

// The renderer's debug primitives and its camera. The engine's construction
// hands them down, so the shapes draw through the renderer they are given
// without depending on it.
struct Primitives {
    void (*line)(Graphics& graphics, const Vector3& from, const Vector3& to, float width,
                 const Vector4& colour) = nullptr;
    void (*arrow)(Graphics& graphics, const Vector3& from, const Vector3& to, float width,
                  const Vector4& colour) = nullptr;
    void (*circle)(Graphics& graphics, const Vector3& centre, float radiusX, float radiusY, float width,
                   const Vector4& colour) = nullptr;
    void (*box)(Graphics& graphics, float halfWidth, float halfHeight, float degrees, const Vector3& centre,
                const Vector4& colour, float width) = nullptr;
    Vector3 (*cameraPosition)(Graphics& graphics) = nullptr;
};
void SetPrimitives(const Primitives& primitives);

void Line(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour);
void Arrow(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour);
void Circle(Graphics& graphics, const Vector3& centre, float radiusX, float radiusY, float width,
            const Vector4& colour);
void Box(Graphics& graphics, float halfWidth, float halfHeight, float degrees, const Vector3& centre,
         const Vector4& colour, float width);
// Where the camera of the frame being drawn stands.
Vector3 CameraPosition(Graphics& graphics);

}  // namespace DebugShapes
