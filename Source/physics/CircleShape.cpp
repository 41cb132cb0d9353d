/*
 * Answers point tests, sizing, debug drawing and copying for a shape that is only a radius about
 * m_position, so turning it changes nothing.
 */
#include "physics/CircleShape.h"

#include "physics/DebugShapes.h"

namespace {
constexpr float kDebugLineWidth = 2.0f;
}

bool CircleShape::ContainsPoint(const Vector4& point) {
    float dx = point.x - m_position.x;
    float dy = point.y - m_position.y;
    float dz = point.z - m_position.z;
    // Strict, and over all three axes: a point exactly on the rim is outside.
    return dx * dx + dy * dy + dz * dz < m_radius * m_radius;
}

void CircleShape::Rotate(float) {}

void CircleShape::Resize(float dw, float) {
    m_radius += dw;
    if (m_radius < kMinimumRadius) m_radius = kMinimumRadius;
}

float CircleShape::GetWidth() { return 2.0f * m_radius; }
float CircleShape::GetHeight() { return 2.0f * m_radius; }

void CircleShape::DebugDraw(Graphics& graphics, const Vector4& colour) {
    DebugShapes::Circle(graphics, m_position.Xyz(), m_radius, m_radius, kDebugLineWidth, colour);
}

void CircleShape::CopyFrom(Shape& other) {
    Shape::CopyFrom(other);
    // Another kind of shape has no radius to give, so this one keeps its own.
    if (other.GetType() == ShapeKind::Circle) m_radius = static_cast<CircleShape&>(other).m_radius;
}
