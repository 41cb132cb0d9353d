// The debug and editor primitives of Graphics and its render-command queue:
// lines, arrows, circles, boxes, quads, curves, grids and corner marks drawn
// over the finished scene with the "primitive" program.
#include <GL/glew.h>
#include <SDL.h>

#include <cmath>

#include "engine/BezierSegment.h"
#include "engine/Matrix4.h"
#include "rendering/DrawVariants.h"
#include "rendering/GLCheck.h"
#include "rendering/Graphics.h"
#include "rendering/Mesh.h"
#include "rendering/ShaderProgram.h"

namespace {

constexpr const char* kSource = "GraphicsPrimitives";
// The editor enlarges a selection's box by this much on every side.
constexpr float kCornerMarkMargin = 25.0f;
// Length of a corner mark as a share of the half height, used for both arms so that they come out
// equal on a wide box too.
constexpr float kCornerMarkShare = 0.77f;
// Step of the curve parameter, which runs from 0 to 1; a smaller step adds points to every curve
// drawn.
constexpr float kCurveStep = 0.01f;
// A grid never draws more lines than this per direction, whatever its spacing.
constexpr int kMaxGridLines = 10000;

// Turns the vector about the z axis, counter-clockwise for positive degrees, and leaves z alone:
// (1, 0, 0) by 90 degrees gives (0, 1, 0).
Vector3 RotateZ(const Vector3& v, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Vector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// Zero or negative widths draw as one pixel: a width of 0 is an OpenGL error.
float SafeWidth(float width) { return width > 0.0f && std::isfinite(width) ? width : 1.0f; }

}  // namespace

// Draws straight from the caller's memory with no buffer object. The points are tightly packed x,
// y, z floats and count is the number of vertices, not floats. They are taken in the space of the
// top of the model-view stack, which is left as it was. OpenGL reads them during the draw call, so
// the array need only live until this returns.
void Graphics::DrawPrimitive(GLenum mode, const float* points, int count, float width, const Vector4& color) {
    const ShaderProgram* program = FindProgram("primitive");
    if (program == nullptr) return;
    CheckError(__LINE__);
    if (mode != GL_TRIANGLE_FAN) glLineWidth(SafeWidth(width));
    program->Use();
    program->SetVector4(Uniform::Color, color);
    program->SetMatrix4(Uniform::ModelViewProjection, m_projection * m_modelView.Top());
    program->SetMatrix4(Uniform::ModelView, m_modelView.Top());
    program->SetFloat(Uniform::Near, m_near);
    program->SetFloat(Uniform::Far, m_far);
    m_cache.BindVertexArray(0);
    // With no buffer bound, the pointer given to glVertexAttribPointer is a memory address; with
    // one bound it would be read as a byte offset into that buffer.
    m_cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, points);
    drawvariants::Note();
    glDrawArrays(mode, 0, count);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    // Line width is global OpenGL state, so it goes back to 1 for whatever draws lines next. The
    // fan never changed it.
    if (mode != GL_TRIANGLE_FAN) glLineWidth(1.0f);
    CheckError(__LINE__);
}

// Gives three lines: the shaft and two barbs, each a third of the shaft long and 30 degrees off
// it. From (0, 0, 0) to (3, 0, 0) the barbs run from the tip to about (2.13, -0.5, 0) and (2.13,
// 0.5, 0).
std::vector<std::pair<Vector3, Vector3>> Graphics::ArrowLines(const Vector3& from, const Vector3& to) {
    std::vector<std::pair<Vector3, Vector3>> lines = {{from, to}};
    Vector3 d = to - from;
    const float length = d.Length();
    d.Normalize();
    const Vector3 h1 = RotateZ(d, 30.0f);
    // Turning the first barb's direction back by 60 degrees leaves this one at -30 degrees from
    // the shaft.
    const Vector3 h2 = RotateZ(h1, -60.0f);
    for (const Vector3& h : {h1, h2}) {
        Vector3 head = to - h * (length / 3.0f);
        // Keeps the barbs flat at the tip's depth when the shaft slopes in z. An arrow running
        // purely along z therefore gets barbs of no length.
        head.z = to.z;
        lines.push_back({to, head});
    }
    return lines;
}

void Graphics::DrawArrow(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float width,
                         float r, float g, float b, float a) {
    for (const auto& [p, q] : ArrowLines(Vector3(fromX, fromY, fromZ), Vector3(toX, toY, toZ))) {
        DrawLine(p.x, p.y, p.z, q.x, q.y, q.z, SafeWidth(width), r, g, b, a);
    }
}

void Graphics::DrawCircle(float x, float y, float z, float width, float radiusX, float radiusY, float r, float g,
                          float b, float a) {
    const ShaderProgram* program = FindProgram("primitive");
    // Leaving before the Push keeps the matrix stack balanced. Without a circle buffer the null
    // pointer below would no longer mean an offset.
    if (program == nullptr || m_circleBuffer == 0) return;
    m_modelView.Push();
    // Doubling the radii suits a stored ring of radius one half: a radius of 10 scales it by 20.
    // Unequal radii give an ellipse, and the scaling comes first, so it doesn't stretch the
    // position.
    m_modelView.Multiply(Matrix4::Translation(x, y, z) * Matrix4::Scaling(2.0f * radiusX, 2.0f * radiusY, 1.0f));
    program->Use();
    program->SetVector4(Uniform::Color, Vector4(r, g, b, a));
    program->SetMatrix4(Uniform::ModelViewProjection, m_projection * m_modelView.Top());
    program->SetMatrix4(Uniform::ModelView, m_modelView.Top());
    program->SetFloat(Uniform::Near, m_near);
    program->SetFloat(Uniform::Far, m_far);
    m_cache.BindVertexArray(0);
    m_cache.BindBuffer(GL_ARRAY_BUFFER, m_circleBuffer);
    glEnableVertexAttribArray(0);
    // Null here is offset 0 into the circle buffer bound above.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glLineWidth(SafeWidth(width));
    drawvariants::Note();
    glDrawArrays(GL_LINE_LOOP, 0, kCirclePoints);
    glLineWidth(1.0f);
    glDisableVertexAttribArray(0);
    m_cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    m_modelView.Pop();
    CheckError(__LINE__);
}

// Turns the corners about the box's own middle before moving them to the centre; the other order
// would swing the box round the origin. With half sizes 2 and 1, an angle of 90 and centre (10, 0,
// 0), the first corner (-2, -1) turns to (1, -2) and lands on (11, -2, 0).
std::vector<std::pair<Vector3, Vector3>> Graphics::BoxLines(float halfWidth, float halfHeight, float angle,
                                                             const Vector3& centre) {
    const Vector3 corners[4] = {
        RotateZ(Vector3(-halfWidth, -halfHeight, 0.0f), angle) + centre,
        RotateZ(Vector3(halfWidth, -halfHeight, 0.0f), angle) + centre,
        RotateZ(Vector3(halfWidth, halfHeight, 0.0f), angle) + centre,
        RotateZ(Vector3(-halfWidth, halfHeight, 0.0f), angle) + centre,
    };
    return {{corners[0], corners[1]}, {corners[1], corners[2]}, {corners[2], corners[3]}, {corners[3], corners[0]}};
}

void Graphics::DrawBox(float halfWidth, float halfHeight, float angle, float x, float y, float z, float r, float g,
                       float b, float a, float width) {
    for (const auto& [p, q] : BoxLines(halfWidth, halfHeight, angle, Vector3(x, y, z))) {
        DrawLine(p.x, p.y, p.z, q.x, q.y, q.z, SafeWidth(width), r, g, b, a);
    }
}

// The diagonals are worked out from the centre without rotation, so they meet the box's corners
// only because the box is drawn at angle 0.
void Graphics::DrawCrossedSquare(float half, const Vector3& centre, float width, float r, float g, float b, float a) {
    DrawBox(half, half, 0.0f, centre.x, centre.y, centre.z, r, g, b, a, width);
    const float x = centre.x, y = centre.y, z = centre.z;
    DrawLine(x - half, y - half, z, x + half, y + half, z, SafeWidth(width), r, g, b, a);
    DrawLine(x - half, y + half, z, x + half, y - half, z, SafeWidth(width), r, g, b, a);
}

// Expects 12 floats, four corners in order round the edge, since a fan joins them as triangles
// 0-1-2 and 0-2-3. The width passed on is ignored for a fan.
void Graphics::DrawFilledQuad(const float* corners, float r, float g, float b, float a) {
    if (corners == nullptr) return;
    DrawPrimitive(GL_TRIANGLE_FAN, corners, 4, 1.0f, Vector4(r, g, b, a));
}

// Expects 12 floats: four points of x, y, z, handed to the segment in the order given.
void Graphics::DrawBezier(const float* points, float r, float g, float b, float a) {
    if (points == nullptr) return;
    const BezierSegment segment(Vector3(points[0], points[1], points[2]), Vector3(points[3], points[4], points[5]),
                                Vector3(points[6], points[7], points[8]), Vector3(points[9], points[10], points[11]));
    DrawBezierSegment(segment, r, g, b, a);
}

void Graphics::DrawBezierSegment(const BezierSegment& segment, float r, float g, float b, float a) {
    // Single-precision steps of 0.01: 101 lines, the first of no length and
    // the last ending just below t = 1. Drawn as one strip of those points.
    std::vector<float> points;
    float previous = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += kCurveStep) {
        // Only the first pass adds two points, both at t = 0; each later pass adds one. The 101
        // passes thus give 102 points, or 306 floats.
        if (points.empty()) {
            const Vector3 p = segment.PointAt(previous);
            points.insert(points.end(), {p.x, p.y, p.z});
        }
        const Vector3 q = segment.PointAt(t);
        points.insert(points.end(), {q.x, q.y, q.z});
        previous = t;
    }
    DrawPrimitive(GL_LINE_STRIP, points.data(), static_cast<int>(points.size() / 3), 2.0f, Vector4(r, g, b, a));
}

// The first loop steps along u and draws lines parallel to v, the second does the reverse. Sizes
// and spacing are multiples of u and v, so they are true lengths only when both are unit vectors.
// Stepping starts at the negative edge: size 100 with spacing 25 gives five lines from -50 to 50,
// while spacing 30 gives -50, -20, 10 and 40, with none on the far edge.
std::vector<std::pair<Vector3, Vector3>> Graphics::GridLines(const Vector3& u, const Vector3& v, const Vector3& centre,
                                                              float sizeU, float sizeV, float spacing) {
    std::vector<std::pair<Vector3, Vector3>> lines;
    // A spacing of zero or less (or one that cannot step) would never end.
    if (!(spacing > 0.0f) || !std::isfinite(sizeU) || !std::isfinite(sizeV)) return lines;
    int count = 0;
    // The count also ends the loop when the spacing is too small to change s in single precision,
    // as with 1 added to -1e9.
    for (float s = -sizeU / 2.0f; s <= sizeU / 2.0f && count < kMaxGridLines; s += spacing, ++count) {
        lines.push_back({centre + u * s + v * (sizeV / 2.0f), centre + u * s - v * (sizeV / 2.0f)});
    }
    // Each direction has its own allowance, so a grid can hold up to twice kMaxGridLines.
    count = 0;
    for (float t = -sizeV / 2.0f; t <= sizeV / 2.0f && count < kMaxGridLines; t += spacing, ++count) {
        lines.push_back({centre + v * t + u * (sizeU / 2.0f), centre + v * t - u * (sizeU / 2.0f)});
    }
    return lines;
}

// Sends the whole grid in one draw call rather than one per line, as a grid may have thousands.
// Each line takes six floats and counts as two vertices.
void Graphics::DrawGrid(const Vector3& u, const Vector3& v, const Vector3& centre, float sizeU, float sizeV,
                        float width, float spacing, float r, float g, float b, float a) {
    std::vector<std::pair<Vector3, Vector3>> lines = GridLines(u, v, centre, sizeU, sizeV, spacing);
    if (lines.empty()) return;
    std::vector<float> points;
    points.reserve(lines.size() * 6);
    for (const auto& [p, q] : lines) points.insert(points.end(), {p.x, p.y, p.z, q.x, q.y, q.z});
    DrawPrimitive(GL_LINES, points.data(), static_cast<int>(lines.size() * 2), width, Vector4(r, g, b, a));
}

// Gives eight lines, two arms at each corner of the enlarged box. Half sizes 100 and 50 grow to
// 125 and 75, with arms of 0.77 * 50 = 38.5. At angle 0 about the origin, the first corner (-125,
// -75) has arms ending at (-125, -36.5) and (-86.5, -75).
std::vector<std::pair<Vector3, Vector3>> Graphics::CornerMarkLines(float halfWidth, float halfHeight, float angle,
                                                                    const Vector3& centre) {
    const float a = halfWidth + kCornerMarkMargin;
    const float b = halfHeight + kCornerMarkMargin;
    // The box's own axes after rotation, so that the arms stay parallel to its sides at any angle.
    const Vector3 x = RotateZ(Vector3(1, 0, 0), angle);
    const Vector3 y = RotateZ(Vector3(0, 1, 0), angle);
    const float mark = kCornerMarkShare * halfHeight;
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<std::pair<Vector3, Vector3>> lines;
    for (const auto& sign : signs) {
        const Vector3 corner = centre + RotateZ(Vector3(sign[0] * a, sign[1] * b, 0.0f), angle);
        // Both marks point into the box.
        lines.push_back({corner, corner + y * (-sign[1] * mark)});
        lines.push_back({corner, corner + x * (-sign[0] * mark)});
    }
    return lines;
}

void Graphics::DrawCornerMarks(float halfWidth, float halfHeight, float angle, float width, const Vector4& centre,
                               float r, float g, float b, float a) {
    for (const auto& [p, q] : CornerMarkLines(halfWidth, halfHeight, angle, centre.Xyz())) {
        DrawLine(p.x, p.y, p.z, q.x, q.y, q.z, SafeWidth(width), r, g, b, a);
    }
}

// Copies the command under the lock, or without one while no mutex exists. A mesh command refers
// to its mesh by pointer, used only when the queue runs, so the mesh must live until then.
void Graphics::QueueRenderCommand(const RenderCommand& command) {
    if (m_mutex != nullptr) SDL_LockMutex(m_mutex);
    m_renderCommands.push_back(command);
    if (m_mutex != nullptr) SDL_UnlockMutex(m_mutex);
}

// Runs the commands in the order they were queued, holding the lock throughout, so other threads
// that queue wait until the end. Nothing called from the loop may queue a command: SDL mutexes are
// recursive and would let the same thread in, and the push could move the vector under the loop.
void Graphics::RunRenderCommands() {
    if (m_mutex != nullptr) SDL_LockMutex(m_mutex);
    for (const RenderCommand& c : m_renderCommands) {
        switch (c.kind) {
            case kWireframeOn:
                // Culling goes off so that the edges of faces turned away show as well. The mode
                // outlasts this queue run, until a kWireframeOff command.
                m_cache.Disable(GL_CULL_FACE);
                glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                m_wireframe = true;
                break;
            case kWireframeOff:
                m_cache.Enable(GL_CULL_FACE);
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                m_wireframe = false;
                break;
            case kStartMeshLoad:
                // No worker runs mesh jobs: the upload is done here at once.
                if (c.mesh.mesh != nullptr) {
                    c.mesh.mesh->BeginUpload();
                    c.mesh.mesh->ReadData();
                    c.mesh.mesh->FinishUpload();
                }
                break;
            case kFinishMeshLoad:
                // The check keeps a mesh that is already uploaded from being finished a second
                // time.
                if (c.mesh.mesh != nullptr && !c.mesh.mesh->IsUploaded()) c.mesh.mesh->FinishUpload();
                break;
            case kDrawCircle: {
                const auto& p = c.circle;
                DrawCircle(p.x, p.y, p.z, p.width, p.radiusX, p.radiusY, p.r, p.g, p.b, p.a);
                break;
            }
            case kDrawLine: {
                const auto& p = c.line;
                DrawLine(p.fromX, p.fromY, p.fromZ, p.toX, p.toY, p.toZ, SafeWidth(p.width), p.r, p.g, p.b, p.a);
                break;
            }
            case kDrawArrow: {
                const auto& p = c.line;
                DrawArrow(p.fromX, p.fromY, p.fromZ, p.toX, p.toY, p.toZ, p.width, p.r, p.g, p.b, p.a);
                break;
            }
            case kDrawFilledQuad:
                // Passes the rows of corners as one run of floats, the packed layout
                // DrawFilledQuad reads.
                DrawFilledQuad(&c.quad.corners[0][0], c.quad.r, c.quad.g, c.quad.b, c.quad.a);
                break;
            case kDrawBox: {
                const auto& p = c.box;
                DrawBox(p.halfWidth, p.halfHeight, p.angle, p.x, p.y, p.z, p.r, p.g, p.b, p.a, p.width);
                break;
            }
            case kDrawCurve:
                DrawBezier(&c.curve.points[0][0], c.curve.r, c.curve.g, c.curve.b, c.curve.a);
                break;
            default:
                break;  // not a kind: skipped
        }
    }
    // Emptied before the unlock, so a command queued by another thread can't slip in after the
    // loop and be dropped without running.
    m_renderCommands.clear();
    if (m_mutex != nullptr) SDL_UnlockMutex(m_mutex);
    CheckError(__LINE__);
}
