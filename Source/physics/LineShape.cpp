/*
 * Represents a segment by its two end points and rebuilds the rest from them. Moving, turning and
 * copying all change the ends and then pass through Recompute, so the derived fields never lag
 * behind.
 */
#include "physics/LineShape.h"

#include <cmath>

#include "engine/Matrix4.h"
#include "physics/Collision.h"
#include "physics/DebugShapes.h"

namespace {
constexpr float kDebugLineWidth = 2.0f;
}

LineShape::LineShape(const Vector3& begin, const Vector3& end) : Shape(ShapeKind::Line) { SetEndPoints(begin, end); }

void LineShape::SetEndPoints(const Vector3& begin, const Vector3& end) {
    m_begin = begin;
    m_end = end;
    Recompute();
}

void LineShape::Recompute() {
    // The order of the ends decides which way the normal faces. From begin (0, 5) to end (10, 5)
    // the direction is (-1, 0), the normal (0, 1), the length 10 and the plane offset 5.
    m_direction = m_begin - m_end;
    m_length = m_direction.Length();
    // A zero-length line keeps a zero direction and normal: it touches nothing
    // instead of producing NaNs.
    m_direction.Normalize();
    m_normal = Vector3(m_direction.y, -m_direction.x, 0.0f);
    m_midpoint = (m_begin + m_end) * 0.5f;
    // A vertical or zero-length line would divide by zero; the value it gets instead cannot be
    // told from a real slope of 2.
    m_slope = m_direction.x != 0.0f ? m_direction.y / m_direction.x : kVerticalSlope;
    m_planeOffset = m_normal.x * m_end.x + m_normal.y * m_end.y + m_normal.z * m_end.z;
}

bool LineShape::ContainsPoint(const Vector4& point) { return CircleNearLine(*this, point, kContainsMargin); }

void LineShape::Move(float dx, float dy, float dz) {
    Vector3 delta(dx, dy, dz);
    m_begin += delta;
    m_end += delta;
    Recompute();
}

void LineShape::Rotate(float degrees) {
    Matrix4 rotation = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees);
    // m_midpoint must stay the old one until both ends are turned, so Recompute comes last.
    m_begin = rotation.RotateVector(m_begin - m_midpoint) + m_midpoint;
    m_end = rotation.RotateVector(m_end - m_midpoint) + m_midpoint;
    Recompute();
}

Vector4 LineShape::GetPosition() { return Vector4(m_midpoint.x, m_midpoint.y, m_midpoint.z, 0.0f); }

void LineShape::SetPosition(const Vector4& target) {
    Move(target.x - m_midpoint.x, target.y - m_midpoint.y, target.z - m_midpoint.z);
}

float LineShape::GetWidth() { return std::fabs(m_end.x - m_begin.x); }
float LineShape::GetHeight() { return std::fabs(m_end.y - m_begin.y); }

void LineShape::DebugDraw(Graphics& graphics, const Vector4& colour) {
    DebugShapes::Line(graphics, m_begin, m_end, kDebugLineWidth, colour);
}

void LineShape::CopyFrom(Shape& other) {
    if (other.GetType() != ShapeKind::Line) return;
    auto& line = static_cast<LineShape&>(other);
    // Only the ends are copied; the owner stays, and the derived fields are rebuilt.
    SetEndPoints(line.m_begin, line.m_end);
}

bool LineShape::IsFinite() {
    return std::isfinite(m_begin.x) && std::isfinite(m_begin.y) && std::isfinite(m_begin.z) &&
           std::isfinite(m_end.x) && std::isfinite(m_end.y) && std::isfinite(m_end.z);
}
