#pragma once

#include <cstdint>

#include "engine/Message.h"

class Mesh;

// The render-command record as the queue holds it: a copy of the whole
// MsgQueueRenderCommand record, id first.
using RenderCommand = MessageOf<MsgQueueRenderCommand>;

// What a queued command does.
enum RenderCommandKind : int32_t {
    kWireframeOn = 0,
    kWireframeOff = 1,
    kStartMeshLoad = 2,
    kFinishMeshLoad = 3,
    kDrawCircle = 4,
    kDrawLine = 5,
    kDrawArrow = 6,
    kDrawFilledQuad = 7,
    kDrawBox = 8,
    kDrawCurve = 9,
};

// Complete records of each kind, for code that queues drawing outside the
// frame's object pass.
namespace render_command {

struct Rgba {
    float r, g, b, a;
};

RenderCommand Wireframe(bool on);
RenderCommand MeshLoad(RenderCommandKind kind, Mesh* mesh);
RenderCommand Circle(float x, float y, float z, float radiusX, float radiusY, Rgba color, float width);
RenderCommand Line(RenderCommandKind kind, float fromX, float fromY, float fromZ, float toX, float toY, float toZ,
                   float width, Rgba color);
RenderCommand FilledQuad(const float corners[4][3], Rgba color);
RenderCommand Box(float halfWidth, float halfHeight, float x, float y, float z, Rgba color, float angle,
                  float width);
RenderCommand Curve(const float points[4][3], Rgba color);

}  // namespace render_command
