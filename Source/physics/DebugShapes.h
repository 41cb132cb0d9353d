#pragma once

#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Graphics;

// Debug outlines of shapes and bodies, queued as render commands so that they
// are drawn over the finished scene whatever pass asks for them.
namespace DebugShapes {

void Line(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour);
void Arrow(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour);
void Circle(Graphics& graphics, const Vector3& centre, float radiusX, float radiusY, float width,
            const Vector4& colour);
void Box(Graphics& graphics, float halfWidth, float halfHeight, float degrees, const Vector3& centre,
         const Vector4& colour, float width);

}  // namespace DebugShapes
