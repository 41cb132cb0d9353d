/*
 * Builds complete queue records by value, without calling OpenGL or touching shared state. Each
 * builder starts from Make, which sets up the message record and stores the kind, then fills the
 * payload that goes with that kind. The kind tells the reader which payload was filled, so the two
 * must stay paired.
 */
#include "rendering/RenderCommand.h"

#include <cstring>

namespace render_command {

namespace {

RenderCommand Make(int32_t kind) {
    RenderCommand command = MakeMessage<MsgQueueRenderCommand>();
    command.kind = kind;
    return command;
}

}  // namespace

// The state travels in the kind alone, with no payload: true gives kWireframeOn (0), false gives
// kWireframeOff (1).
RenderCommand Wireframe(bool on) { return Make(on ? kWireframeOn : kWireframeOff); }

// Only the pointer is stored, so the mesh has to stay alive until the queued command has been
// handled.
RenderCommand MeshLoad(RenderCommandKind kind, Mesh* mesh) {
    RenderCommand command = Make(kind);
    command.mesh.mesh = mesh;
    return command;
}

RenderCommand Circle(float x, float y, float z, float radiusX, float radiusY, Rgba color, float width) {
    RenderCommand command = Make(kDrawCircle);
    // Values are matched to fields by position; swapping two floats would still compile.
    command.circle = {x, y, z, radiusX, radiusY, color.r, color.g, color.b, color.a, width};
    return command;
}

RenderCommand Line(RenderCommandKind kind, float fromX, float fromY, float fromZ, float toX, float toY, float toZ,
                   float width, Rgba color) {
    RenderCommand command = Make(kind);
    command.line = {fromX, fromY, fromZ, toX, toY, toZ, width, color.r, color.g, color.b, color.a};
    return command;
}

RenderCommand FilledQuad(const float corners[4][3], Rgba color) {
    RenderCommand command = Make(kDrawFilledQuad);
    // The size comes from the destination because an array parameter is really a pointer, whose
    // sizeof would be too small.
    std::memcpy(command.quad.corners, corners, sizeof command.quad.corners);
    command.quad.r = color.r;
    command.quad.g = color.g;
    command.quad.b = color.b;
    command.quad.a = color.a;
    return command;
}

RenderCommand Box(float halfWidth, float halfHeight, float x, float y, float z, Rgba color, float angle,
                  float width) {
    RenderCommand command = Make(kDrawBox);
    command.box = {halfWidth, halfHeight, x, y, z, color.r, color.g, color.b, color.a, angle, width};
    return command;
}

RenderCommand Curve(const float points[4][3], Rgba color) {
    RenderCommand command = Make(kDrawCurve);
    std::memcpy(command.curve.points, points, sizeof command.curve.points);
    command.curve.r = color.r;
    command.curve.g = color.g;
    command.curve.b = color.b;
    command.curve.a = color.a;
    return command;
}

}  // namespace render_command
