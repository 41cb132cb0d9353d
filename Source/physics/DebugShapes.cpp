#include "physics/DebugShapes.h"

#include "engine/GameEngine.h"
#include "rendering/Graphics.h"

namespace {

// The render-command kinds of the debug primitives.
constexpr int32_t kCommandCircle = 4;
constexpr int32_t kCommandLine = 5;
constexpr int32_t kCommandArrow = 6;
constexpr int32_t kCommandBox = 8;

struct CommandWriter {
    explicit CommandWriter(int32_t kind) : message(MakeMessage<MsgQueueRenderCommand>()) { message.kind = kind; }
    void Put(float value) { message.words[next++].f = value; }
    void Put(const Vector3& v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
    void Put(const Vector4& colour) {
        Put(colour.x);
        Put(colour.y);
        Put(colour.z);
        Put(colour.w);
    }
    void Send(Graphics& graphics) { graphics.Engine().Bus().Broadcast(message); }

    MessageOf<MsgQueueRenderCommand> message;
    int next = 0;
};

void Segment(int32_t kind, Graphics& graphics, const Vector3& from, const Vector3& to, float width,
             const Vector4& colour) {
    CommandWriter writer(kind);
    writer.Put(from);
    writer.Put(to);
    writer.Put(width);
    writer.Put(colour);
    writer.Send(graphics);
}

}  // namespace

namespace DebugShapes {

void Line(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour) {
    Segment(kCommandLine, graphics, from, to, width, colour);
}

void Arrow(Graphics& graphics, const Vector3& from, const Vector3& to, float width, const Vector4& colour) {
    Segment(kCommandArrow, graphics, from, to, width, colour);
}

void Circle(Graphics& graphics, const Vector3& centre, float radiusX, float radiusY, float width,
            const Vector4& colour) {
    CommandWriter writer(kCommandCircle);
    writer.Put(centre);
    writer.Put(radiusX);
    writer.Put(radiusY);
    writer.Put(colour);
    writer.Put(width);
    writer.Send(graphics);
}

void Box(Graphics& graphics, float halfWidth, float halfHeight, float degrees, const Vector3& centre,
         const Vector4& colour, float width) {
    CommandWriter writer(kCommandBox);
    writer.Put(halfWidth);
    writer.Put(halfHeight);
    writer.Put(centre);
    writer.Put(colour);
    writer.Put(degrees);
    writer.Put(width);
    writer.Send(graphics);
}

}  // namespace DebugShapes
