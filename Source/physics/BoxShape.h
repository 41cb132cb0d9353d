#pragma once

#include "physics/Shape.h"

// The rectangle of two half extents centred on the position and turned by the
// angle about z. Final: a body moves its boxes in place, as Shape::Move does.
class BoxShape final : public Shape {
public:
    BoxShape() : Shape(ShapeKind::Box) {}
    explicit BoxShape(RigidBody* owner) : Shape(ShapeKind::Box, owner) {}

    // Inside the box grown by a margin of one unit.
    bool ContainsPoint(const Vector4& point) override;
    // The angle is brought back into 0..360 by one turn at most.
    void Rotate(float degrees) override;
    // Each half extent grows by its argument and never falls below 1.
    void Resize(float dw, float dh) override;
    float GetWidth() override;
    float GetHeight() override;
    void DebugDraw(Graphics& graphics, const Vector4& colour) override;
    void CopyFrom(Shape& other) override;

    static constexpr float kMinimumHalfExtent = 1.0f;
    static constexpr float kContainsMargin = 1.0f;

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
};
