/*
 * Turns, resizes, tests and draws a rectangle kept as half extents and an angle in degrees.
 */
#include "physics/BoxShape.h"

#include "physics/Collision.h"
#include "physics/DebugShapes.h"

namespace {
constexpr float kDebugLineWidth = 2.0f;
}

bool BoxShape::ContainsPoint(const Vector4& point) {
    return PointInOrientedBox(point, kContainsMargin, m_position, m_halfWidth, m_halfHeight, m_angle);
}

void BoxShape::Rotate(float degrees) {
    m_angle += degrees;
    // 350 turned by 20 becomes 10, and 10 turned by -20 becomes 350; exactly 360 stays.
    if (m_angle > 360.0f) m_angle -= 360.0f;
    if (m_angle < 0.0f) m_angle += 360.0f;
}

void BoxShape::Resize(float dw, float dh) {
    // The arguments add to half extents, so a dw of 5 widens the box by 10.
    m_halfWidth += dw;
    m_halfHeight += dh;
    if (m_halfWidth < kMinimumHalfExtent) m_halfWidth = kMinimumHalfExtent;
    if (m_halfHeight < kMinimumHalfExtent) m_halfHeight = kMinimumHalfExtent;
}

float BoxShape::GetWidth() { return 2.0f * m_halfWidth; }
float BoxShape::GetHeight() { return 2.0f * m_halfHeight; }

void BoxShape::DebugDraw(Graphics& graphics, const Vector4& colour) {
    DebugShapes::Box(graphics, m_halfWidth, m_halfHeight, m_angle, m_position.Xyz(), colour, kDebugLineWidth);
}

void BoxShape::CopyFrom(Shape& other) {
    Shape::CopyFrom(other);
    // The cast below holds only for a box; other kinds copy just the base part.
    if (other.GetType() != ShapeKind::Box) return;
    auto& box = static_cast<BoxShape&>(other);
    m_halfWidth = box.m_halfWidth;
    m_halfHeight = box.m_halfHeight;
    m_angle = box.m_angle;
}
